#include "search/language.h"

#include "search/page_text.h"
#include "search/stem_variants.h"
#include "search/word_stems.h"

namespace kalvoro::search {
namespace {

class StemReader : public WordReader {
 public:
  void Read(std::string_view text, WordReading reading, WordSink& sink) override {
    const auto pass = [&](const Word& word) { return sink.Take(word.stem, false, word.begin, word.end); };
    // A query word also matches the other stems of its forms, as synonyms in
    // its place; a prefix already takes every longer stem.
    const auto pass_with_variants = [&](const Word& word) {
      if (!pass(word)) return false;
      for (const std::string& variant : StemVariants(word.letters, word.stem, stems_))
        if (!sink.Take(variant, true, word.begin, word.end)) return false;
      return true;
    };
    switch (reading) {
      case WordReading::kPlaces:  // snippets and highlights read only the places of the words
        return stems_.ForEachPlace(text, pass);
      case WordReading::kQuery:
        return stems_.ForEachWord(text, pass_with_variants);
      case WordReading::kIndexed:
        return stems_.ForEachWord(text, pass);
    }
  }

 private:
  WordStems stems_;
};

class SearchLanguage : public FullTextLanguage {
 public:
  std::unique_ptr<WordReader> NewWordReader() const override { return std::make_unique<StemReader>(); }
  std::string PageText(std::string_view markup, const PictureCaptions& captions) const override {
    return search::PageText(markup, captions);
  }
  std::vector<int64_t> PictureMarks(std::string_view markup) const override { return search::PictureMarks(markup); }
};

}  // namespace

const FullTextLanguage& Language() {
  static const SearchLanguage language;
  return language;
}

}  // namespace kalvoro::search

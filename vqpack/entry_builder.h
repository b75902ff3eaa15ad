// Turns the two parts of a source line into the headword and translation as they are packed,
// and the headword's collation key.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "vqpack/code_page.h"
#include "vqpack/collation.h"
#include "vqpack/pack_options.h"

namespace vqpack {

// Converts translations between the source and output code pages, when they differ.
class TranslationRecoder {
 public:
  explicit TranslationRecoder(const PackOptions& options);
  bool active() const { return from_ != nullptr; }
  // The translation in the output code page; valid until the next call.
  std::string_view Convert(std::string_view translation);

 private:
  std::unique_ptr<CodePage> from_, to_;
  std::u16string scratch_;
  std::string out_;
};

class EntryBuilder {
 public:
  // Opens the code pages, locale and collation the options name; throws on an unknown one.
  explicit EntryBuilder(const PackOptions& options);

  // Builds the entry of one line; the results stay valid until the next call.
  void Build(std::string_view headword, std::string_view translation, bool convert_translation);

  bool converts_headword() const { return output_index_ != nullptr; }
  bool converts_translation() const { return recoder_.active(); }

  std::string_view headword() const { return headword_; }
  std::string_view translation() const { return translation_; }
  const std::u16string& key() const { return key_; }
  SortKey sort_key() { return collation_.Key(key_); }

 private:
  const PackOptions options_;
  std::string locale_;
  CodePage index_;
  std::unique_ptr<CodePage> output_index_;  // only when headwords are re-encoded
  TranslationRecoder recoder_;
  Collation collation_;
  std::u16string key_;
  std::string headword_bytes_;
  std::string_view headword_, translation_;
};

}  // namespace vqpack

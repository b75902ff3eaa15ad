/*
 * Prepares one source line at a time for packing. Build decodes the headword to UTF-16, which
 * serves as the collation text, applies the case options, and encodes it again only when the
 * output bytes can differ. Otherwise the results are views of the caller's bytes, which must then
 * outlive their use.
 */
#include "vqpack/entry_builder.h"

namespace vqpack {

TranslationRecoder::TranslationRecoder(const PackOptions& options) {
  const int target = options.OutputTranslationCodePage();
  // Both are opened even when equal, so an unknown number is reported either way.
  auto from = std::make_unique<CodePage>(options.cp2);
  auto to = std::make_unique<CodePage>(target);
  // With equal code pages both converters are dropped on return, and Convert hands back its input.
  if (target != options.cp2) {
    from_ = std::move(from);
    to_ = std::move(to);
  }
}

std::string_view TranslationRecoder::Convert(std::string_view translation) {
  if (!active()) return translation;
  Recode(translation, *from_, *to_, scratch_, out_);
  return out_;
}

// locale_ is declared before collation_, so it is ready when the collation is opened.
EntryBuilder::EntryBuilder(const PackOptions& options)
    : options_(options),
      locale_(IcuLocaleForLcid(options.lcid)),
      index_(options.cp1),
      recoder_(options),
      collation_(locale_, options.ignore_case) {
  auto output = std::make_unique<CodePage>(options.OutputIndexCodePage());
  // A case option changes the bytes even when the code page stays the same.
  if (output->number() != options.cp1 || options.lower_case || options.upper_case) output_index_ = std::move(output);
}

void EntryBuilder::Build(std::string_view headword, std::string_view translation, bool convert_translation) {
  index_.Decode(headword, key_);
  if (options_.lower_case) ToLowerCase(key_, locale_);
  // Runs after lower-casing, so upper case wins when both options are set.
  if (options_.upper_case) ToUpperCase(key_, locale_);
  if (output_index_) {
    output_index_->Encode(key_, headword_bytes_);
    headword_ = headword_bytes_;
  } else {
    headword_ = headword;
  }
  translation_ = convert_translation ? recoder_.Convert(translation) : translation;
}

}  // namespace vqpack

/*
 * Collects text in memory and hands it to stdio once about a megabyte has gathered. Callers need
 * Close to learn whether the last piece reached the file.
 */
#include "vqpack/text_output.h"

#include "vqpack/pack_error.h"

namespace vqpack {

TextOutput::TextOutput(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
  if (!file_) FailOpen(path);
}

TextOutput::~TextOutput() {
  // A job that failed still leaves what it wrote before the failure.
  if (file_) std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get());
}

void TextOutput::AppendEntry(std::string_view headword, std::string_view translation) {
  buffer_.append(headword);
  buffer_.append("  ");
  buffer_.append(translation);
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushAt) Flush();
}

void TextOutput::Flush() {
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size()) {
    FailOpen(path_);
  }
  buffer_.clear();
}

void TextOutput::Close() {
  Flush();
  // release() empties the pointer first, so the destructor neither writes nor closes this stream
  // again, even if fclose fails.
  if (std::fclose(file_.release()) != 0) FailOpen(path_);
}

}  // namespace vqpack

// What an export loop needs of the program around it: a progress display, a
// way to let the program handle pending events (when "Отмена" can act) and
// the cancel flag. The export windows and kalvoro-tool implement it. Every
// text is cp1251.
#pragma once

#include <cstdint>
#include <string>

namespace kalvoro {

class ExportProgress {
 public:
  virtual ~ExportProgress() = default;
  virtual void SetMaximum(int64_t maximum) = 0;
  virtual void SetPosition(int64_t position) = 0;
  virtual void ShowText(const std::string& text) = 0;
  // Called after every article; the cancel request arrives here.
  virtual void ProcessEvents() = 0;
  virtual bool CancelRequested() const = 0;
};

}  // namespace kalvoro

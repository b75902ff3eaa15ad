/*
 * Builds the two page contexts, which share the disk folder and differ in how a page addresses its
 * pictures.
 */
#include "render/page_context.h"

#include "text/cp1251.h"

namespace kalvoro {

PageContext PageContext::Viewer(const std::string& imagesFolder) {
  return {imagesFolder, Utf8ToCp1251Lossy(imagesFolder)};
}

PageContext PageContext::Exported(const std::string& imagesFolder) {
  return {imagesFolder, std::string(kExportedImagesAddress)};
}

}  // namespace kalvoro

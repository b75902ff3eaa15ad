#include "shell/print/pdf_title.h"

#include <gtest/gtest.h>

#include <string>

namespace kalvoro {
namespace {

// A PDF as the article view writes it: a classic cross-reference table and a
// trailer naming the document information.
const std::string kPdf =
    "%PDF-1.4\n"
    "1 0 obj\n<</Creator (Chromium)\n/Producer (Skia/PDF)>>\nendobj\n"
    "11 0 obj\n<</Type /Catalog /Pages 2 0 R>>\nendobj\n"
    "xref\n0 12\n0000000000 65535 f \n"
    "trailer\n<</Size 12\n/Root 11 0 R\n/Info 1 0 R>>\nstartxref\n120\n%%EOF";

// The number after the file's last "startxref".
size_t LastXref(const std::string& pdf) {
  return std::stoul(pdf.substr(pdf.rfind("startxref") + 10));
}

TEST(PdfTitle, AnUpdateAfterTheEndAddsTheTitleAndKeepsTheInformation) {
  const std::string titled = WithPdfTitle(kPdf, u"Храм");
  ASSERT_EQ(titled.compare(0, kPdf.size(), kPdf), 0) << "the file as it was comes first";
  const std::string update = titled.substr(kPdf.size());

  // The new object where the update's cross-reference table says it is.
  const size_t xref = LastXref(titled);
  ASSERT_EQ(titled.compare(xref, 13, "xref\n12 1\n000"), 0) << titled.substr(xref, 20);
  const size_t object = std::stoul(titled.substr(xref + 10, 10));
  EXPECT_EQ(titled.compare(object, 8, "12 0 obj"), 0) << titled.substr(object, 10);

  EXPECT_NE(update.find("/Title <FEFF042504400430043C>"), std::string::npos) << update;
  EXPECT_NE(update.find("/Creator (Chromium)\n/Producer (Skia/PDF)"), std::string::npos) << update;
  EXPECT_NE(update.find("<</Size 13 /Root 11 0 R /Info 12 0 R /Prev 120>>"), std::string::npos) << update;
  EXPECT_TRUE(titled.ends_with("%%EOF\n"));
}

TEST(PdfTitle, AFileWithoutAReadableTrailerStaysAsItWas) {
  for (const std::string& pdf : {std::string("%PDF-1.5\n1 0 obj\n<</Type /XRef>>\nendobj\nstartxref\n9\n%%EOF"),
                                std::string("trailer\n<</Root 1 0 R>>\nstartxref\n0\n%%EOF"), std::string()})
    EXPECT_EQ(WithPdfTitle(pdf, u"Храм"), pdf);
}

}  // namespace
}  // namespace kalvoro

/*
 * Checks the size estimate at fixed points: the bytes to download and to store for four pairs of
 * modes, the wording built from such figures, and the refusal when the disk is too small. The
 * parameterized test pins the raw sums, and the other tests pin the rounded cp1251 texts. The
 * expected figures follow from the averages per article and per picture, so changing an average
 * means recalculating them here.
 */
#include "sync/download_estimate.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

struct EstimateCase {
  const char* name;
  TextMode texts;
  PictureMode pictures;
  uint64_t download;
  uint64_t disk;
};

class DownloadEstimateTest : public ::testing::TestWithParam<EstimateCase> {};

// 1000 articles and 10 pictures: texts at 1000 bytes on the wire and 4000 on
// the disk, pictures at 2800 bytes reduced and 13 800 full-size.
TEST_P(DownloadEstimateTest, FollowsTheChosenModes) {
  const DownloadEstimate estimate = EstimateDownload(1000, 10, GetParam().texts, GetParam().pictures);
  EXPECT_EQ(estimate.articles, 1000);
  EXPECT_EQ(estimate.pictures, 10);
  EXPECT_EQ(estimate.download_bytes, GetParam().download);
  EXPECT_EQ(estimate.disk_bytes, GetParam().disk);
}

// A full-size picture counts together with its reduced form: 10 * (2800 + 13 800) = 166 000, the
// same for download and disk, since only texts grow on the disk. kNewOnly is charged for all 1000
// articles, just as kFull is.
INSTANTIATE_TEST_SUITE_P(
    Modes, DownloadEstimateTest,
    ::testing::Values(EstimateCase{"everything", TextMode::kFull, PictureMode::kAll, 1'166'000, 4'166'000},
                      EstimateCase{"reduced_pictures", TextMode::kNewOnly, PictureMode::kReducedOnly, 1'028'000,
                                   4'028'000},
                      EstimateCase{"texts_only", TextMode::kFull, PictureMode::kNone, 1'000'000, 4'000'000},
                      EstimateCase{"pictures_only", TextMode::kNone, PictureMode::kAll, 166'000, 166'000}),
    [](const ::testing::TestParamInfo<EstimateCase>& info) { return std::string(info.param.name); });

// Units are powers of 1024 and fractions round up: 12 000 000 bytes are 11.44 MB and read as 12.
// One decimal is kept for 2.9 but none for 12.
TEST(DownloadEstimate, SizesReadAsAReaderReadsThem) {
  EXPECT_EQ(SizeText(0), "0 КБ"_cp);
  EXPECT_EQ(SizeText(1000), "1 КБ"_cp);
  EXPECT_EQ(SizeText(655'360), "640 КБ"_cp);
  EXPECT_EQ(SizeText(3'000'000), "2,9 МБ"_cp);
  EXPECT_EQ(SizeText(12'000'000), "12 МБ"_cp);
  EXPECT_EQ(SizeText(1'300'000'000), "1,3 ГБ"_cp);
}

TEST(DownloadEstimate, TellsTheCountsTheSizesAndWhatTheyRestOn) {
  // The 61 pictures show in the counts, yet add no bytes with pictures off.
  EXPECT_EQ(DownloadEstimateText(EstimateDownload(3000, 61, TextMode::kFull, PictureMode::kNone)),
            std::string("На сервере статей: 3000, иллюстраций: 61\nОценка: загрузка около 2,9 МБ, на диске около "
                        "12 МБ"_cp));
  EXPECT_EQ(DownloadEstimateBasis(), std::string("Оценка по средним размерам: статья 1 КБ при загрузке и 4 КБ на "
                                                 "диске, иллюстрация 3 КБ и 14 КБ полноразмерная."_cp));
}

TEST(DownloadEstimate, RefusesADiskWithoutRoomAndOnlyThen) {
  const DownloadEstimate estimate = EstimateDownload(3000, 0, TextMode::kFull, PictureMode::kAll);
  const std::optional<std::string> refusal = NoRoomForDownload(estimate, "/home/читатель/kalvoro/", 5'000'000);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(*refusal, std::string("Недостаточно места на диске. Для энциклопедии в папке /home/читатель/kalvoro/ "
                                  "понадобится около 12 МБ, а свободно только 4,8 МБ. Загрузка не начата. "
                                  "Освободите место на этом диске (или откажитесь от иллюстраций в режиме "
                                  "настраиваемого обновления) и начните обновление снова."_cp));
  // Room exactly equal to the need, 3000 * 4000 bytes, is enough.
  EXPECT_FALSE(NoRoomForDownload(estimate, "/home/reader/kalvoro/", 12'000'000));
  EXPECT_FALSE(NoRoomForDownload(estimate, "/home/reader/kalvoro/", std::nullopt));
}

}  // namespace
}  // namespace kalvoro

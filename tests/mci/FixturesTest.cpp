// The sound files' directory of the running test.
#include "Fixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>

namespace {

// A table test's name holds a '/' before its row; each row still writes its
// files, into a directory one level below the home that names the row.
class PathInHomeRow : public ::testing::TestWithParam<int> {};

TEST_P(PathInHomeRow, IsADirectoryOfTheRowsOwn)
{
    const std::string path = fixtures::pathInHome("tone.wav");
    ASSERT_TRUE(fixtures::writeWave(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800)) << path;
    const std::string directory = path.substr(0, path.rfind('/'));
    EXPECT_EQ(directory.substr(directory.rfind('/') + 1),
        "Rows.PathInHomeRow.IsADirectoryOfTheRowsOwn." + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Rows, PathInHomeRow, ::testing::Values(0, 1));

} // namespace

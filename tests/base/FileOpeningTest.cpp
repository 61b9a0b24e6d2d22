// Opening by Linux path: never waiting on a FIFO or a device, and never
// writing through a name another user planted.
#include "base/FileOpening.h"
#include "base/Sha256.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::base::openOwnFileForWriting;
using platform::base::openRegularFile;

namespace {

fs::path home()
{
    return fs::path(std::getenv("HOME"));
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr uid_t kNobody = 65534;

} // namespace

TEST(OpenRegularFile, ReadsARegularFile)
{
    const fs::path path = home() / "plain.txt";
    std::ofstream(path) << "text";
    const auto fd = openRegularFile(path);
    ASSERT_TRUE(fd) << fd.error().describe();
    char buffer[8] = {};
    EXPECT_EQ(::read(fd.value(), buffer, sizeof buffer), 4);
    EXPECT_FALSE(::fcntl(fd.value(), F_GETFL) & O_NONBLOCK);
    ::close(fd.value());
}

TEST(OpenRegularFile, RefusesAFifoADeviceAndADirectoryAtOnce)
{
    const fs::path fifo = home() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0); // nobody writes it: a read would wait for ever
    const auto fromFifo = openRegularFile(fifo);
    ASSERT_FALSE(fromFifo);
    EXPECT_EQ(fromFifo.error().code, ENXIO);
    const auto fromDevice = openRegularFile("/dev/zero");
    ASSERT_FALSE(fromDevice);
    EXPECT_EQ(fromDevice.error().code, ENXIO);
    const auto fromDirectory = openRegularFile(home());
    ASSERT_FALSE(fromDirectory);
    EXPECT_EQ(fromDirectory.error().code, EISDIR);
}

TEST(OpenOwnFileForWriting, TruncatesTheUsersOwnFileAndMakesAMissingOne)
{
    const fs::path path = home() / "own.txt";
    std::ofstream(path) << "old contents";
    const auto fd = openOwnFileForWriting(path, O_TRUNC);
    ASSERT_TRUE(fd) << fd.error().describe();
    ::close(fd.value());
    EXPECT_EQ(readText(path), "");
    const auto made = openOwnFileForWriting(home() / "new.txt", O_TRUNC, 0600);
    ASSERT_TRUE(made);
    ::close(made.value());
    EXPECT_TRUE(fs::exists(home() / "new.txt"));
}

TEST(OpenOwnFileForWriting, DoesNotWaitForTheReaderOfAFifo)
{
    const fs::path fifo = home() / "report-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto fd = openOwnFileForWriting(fifo, O_TRUNC);
    ASSERT_FALSE(fd);
    EXPECT_EQ(fd.error().code, ENXIO);
}

TEST(OpenOwnFileForWriting, NeitherTruncatesNorFollowsWhatAnotherUserPlanted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user here";
    const fs::path shared = home() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0); // not sticky
    const fs::path mine = home() / "mine.txt";
    std::ofstream(mine) << "my data\n";
    const fs::path planted = shared / "planted.err";
    fs::create_symlink(mine, planted);
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    const fs::path theirs = shared / "theirs.err";
    std::ofstream(theirs) << "their data\n";
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);

    EXPECT_FALSE(openOwnFileForWriting(planted, O_TRUNC));
    EXPECT_EQ(readText(mine), "my data\n");
    EXPECT_FALSE(openOwnFileForWriting(theirs, O_TRUNC));
    EXPECT_EQ(readText(theirs), "their data\n");
}

struct Sha256Case {
    const char* name;
    std::string input;
    const char* digest;
};

void PrintTo(const Sha256Case& c, std::ostream* os)
{
    *os << c.name;
}

class Sha256 : public ::testing::TestWithParam<Sha256Case> {};

TEST_P(Sha256, GivesTheStandardDigest)
{
    const std::string& input = GetParam().input;
    EXPECT_EQ(platform::base::sha256Hex({ reinterpret_cast<const std::uint8_t*>(input.data()), input.size() }),
        GetParam().digest);
}

// The vectors of FIPS 180-4's examples, and lengths about the padding's edges.
INSTANTIATE_TEST_SUITE_P(Vectors, Sha256,
    ::testing::Values(Sha256Case { "Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        Sha256Case { "Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        Sha256Case { "TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        Sha256Case { "FiftyFiveBytes", std::string(55, 'a'),
            "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318" },
        Sha256Case { "SixtyFourBytes", std::string(64, 'a'),
            "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb" },
        Sha256Case { "AMillionBytes", std::string(1000000, 'a'),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" }),
    [](const auto& row) { return std::string(row.param.name); });

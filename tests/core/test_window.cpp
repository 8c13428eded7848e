/*
 * Exercises icon file decoding, then windows, the message pump and the mouse through SDL. The icon
 * half assembles small ICO files in memory, passes them to the decoder and compares single pixels,
 * so it needs no display. The window half starts video in its fixture, skips where there is none,
 * and drains the message queue before each test, since the queue and the close counter outlive a
 * single test. Close and user events are pushed into SDL's own queue, and the pump's return value
 * tells whether a quit was reached. Window state is often read back from SDL as well as from the
 * window object.
 */
#include "Engine_RenderingWindow.h"
#include "Internal_Mouse.h"
#include "PAL_Events.h"
#include "PAL_IconFile.h"
#include "PAL_Input.h"
#include "PAL_Video.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// ---- ICO fixtures, written byte by byte ----------------------------------

using IconBytes = std::vector<uint8_t>;

// Low byte first, as ICO and BMP files store numbers: 0x1234 becomes 34 12. Bits above the
// sixteenth are dropped, which Put32 relies on for nothing because it masks and shifts first.
void Put16(IconBytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so the four bytes run from lowest to highest. A negative number cast to uint32_t
// keeps its bit pattern: -2 is stored as FE FF FF FF, which is how the negative width case gets
// into a header.
void Put32(IconBytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The size and depth here go into the directory only. The data carries its own header, and the two
// may disagree, which the malformed cases make use of.
struct IcoEntry {
    int width;
    int height;
    int bitCount;
    IconBytes data;
};

// Lays out a 6-byte header, one 16-byte directory record per entry, then the data blocks in entry
// order. Tests patch bytes of the result by position, so this layout must not shift.
IconBytes BuildIco(const std::vector<IcoEntry>& entries)
{
    IconBytes file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, static_cast<uint32_t>(entries.size()));
    // The first data block starts right behind the directory: with two entries at 6 + 32 = 38.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
    for (const IcoEntry& e : entries) {
        // A directory size is one byte, so 256 is stored as 0, which the format reads as 256.
        file.push_back(static_cast<uint8_t>(e.width & 0xFF));
        file.push_back(static_cast<uint8_t>(e.height & 0xFF));
        file.push_back(0);
        file.push_back(0);
        Put16(file, 1);
        Put16(file, static_cast<uint32_t>(e.bitCount));
        Put32(file, static_cast<uint32_t>(e.data.size()));
        Put32(file, offset);
        // This running offset is right only while the loop below appends the blocks in the same
        // order and without padding.
        offset += static_cast<uint32_t>(e.data.size());
    }
    for (const IcoEntry& e : entries)
        file.insert(file.end(), e.data.begin(), e.data.end());
    return file;
}

// Writes the 40-byte bitmap header that precedes palette and pixels. The arguments are not
// checked, so that a test can ask for a zero height, a negative width or an unsupported depth.
IconBytes BitmapHeader(int width, int height, int bitCount, uint32_t compression = 0)
{
    IconBytes b;
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    Put32(b, static_cast<uint32_t>(height * 2));  // colour rows and mask rows
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bitCount));
    Put32(b, compression);
    // These five fields complete the 40 bytes: 20 written so far and 5 x 4 here. The fourth, at
    // byte 32, is the number of colours used, where zero stands for the full palette of the depth.
    for (int i = 0; i < 5; ++i)
        Put32(b, 0);
    return b;
}

// 2 x 2, 32 bits with alpha. Stored bottom row first: red, green / blue, white.
IconBytes Bitmap32()
{
    IconBytes b = BitmapHeader(2, 2, 32);
    // Each pixel is blue, green, red, alpha, so 0, 0, 255, 255 is opaque red.
    const uint8_t rows[] = {
        0, 0, 255, 255, 0, 255, 0, 128,    // bottom: red (opaque), green (half)
        255, 0, 0, 0, 255, 255, 255, 255,  // top: blue (clear), white
    };
    b.insert(b.end(), std::begin(rows), std::end(rows));
    // A mask row has one bit per pixel and is padded to 4 bytes, so two rows take 8.
    for (int i = 0; i < 8; ++i)
        b.push_back(0);  // mask rows, unused with alpha
    return b;
}

// 3 x 2, 24 bits; rows padded to 12 bytes; the mask makes the top-left clear.
IconBytes Bitmap24()
{
    IconBytes b = BitmapHeader(3, 2, 24);
    const uint8_t bottom[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0};
    const uint8_t top[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    b.insert(b.end(), std::begin(bottom), std::end(bottom));
    b.insert(b.end(), std::begin(top), std::end(top));
    // The highest bit of a mask byte is the leftmost pixel, and a set bit means clear. 0x80 in the
    // second row stored, which is the top one, therefore hits pixel (0, 0).
    const uint8_t mask[] = {0x00, 0, 0, 0, 0x80, 0, 0, 0};  // bottom row, top row
    b.insert(b.end(), std::begin(mask), std::end(mask));
    return b;
}

// 8 x 1, 1 bit with a black and white palette: alternate pixels.
IconBytes Bitmap1()
{
    IconBytes b = BitmapHeader(8, 1, 1);
    // Palette entries are blue, green, red and an unused byte. One bit per pixel needs two of
    // them.
    const uint8_t palette[] = {0, 0, 0, 0, 255, 255, 255, 0};
    b.insert(b.end(), std::begin(palette), std::end(palette));
    // 0x55 is 01010101 with the leftmost pixel in the highest bit: black at x = 0, white at x = 1,
    // and so on.
    const uint8_t row[] = {0x55, 0, 0, 0};
    b.insert(b.end(), std::begin(row), std::end(row));
    const uint8_t mask[] = {0x0F, 0, 0, 0};  // the right half is clear
    b.insert(b.end(), std::begin(mask), std::end(mask));
    return b;
}

// 2 x 1, 4 bits with a palette of three colours.
IconBytes Bitmap4()
{
    IconBytes b = BitmapHeader(2, 1, 4);
    // Left at zero, this would promise 16 entries, or 64 bytes of palette, and the pixel row would
    // be looked for far behind the 12 bytes written below.
    b[32] = 3;  // colours used
    // In blue, green, red order entry 1 is red 200 and entry 2 is green 100. Entry 0 is not used
    // by the row.
    const uint8_t palette[] = {0, 0, 0, 0, 0, 0, 200, 0, 0, 100, 0, 0};
    b.insert(b.end(), std::begin(palette), std::end(palette));
    const uint8_t row[] = {0x12, 0, 0, 0};  // index 1 then index 2
    b.insert(b.end(), std::begin(row), std::end(row));
    const uint8_t mask[] = {0, 0, 0, 0};
    b.insert(b.end(), std::begin(mask), std::end(mask));
    return b;
}

// Encodes an opaque picture of one colour. An ICO entry may hold a complete PNG in place of a
// bitmap, so the result goes into an entry as it is.
IconBytes Png(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {r, g, b, 255});
    IconBytes out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            IconBytes* target = static_cast<IconBytes*>(context);
            const uint8_t* p = static_cast<const uint8_t*>(data);
            // Appending keeps the file whole however many pieces the encoder hands over.
            target->insert(target->end(), p, p + size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// Returns the four bytes red, green, blue, alpha of one pixel, with y counted from the top row.
// The position must lie inside the image. In a picture 3 wide, (1, 1) starts at byte (3 + 1) x 4 =
// 16.
std::vector<uint8_t> Pixel(const PAL::IconImage& image, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return std::vector<uint8_t>(image.pixels.begin() + at, image.pixels.begin() + at + 4);
}

bool Decode(const IconBytes& file, PAL::IconImage& image)
{
    return PAL::DecodeIconFile(file.data(), file.size(), image);
}

} // namespace

TEST(IconFile, DecodesBitmapEntriesTopRowFirst)
{
    PAL::IconImage image;
    ASSERT_TRUE(Decode(BuildIco({{2, 2, 32, Bitmap32()}}), image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    // Blue stands second in the file's rows but first here, which shows the bottom-up order being
    // turned over. Its colour survives although its alpha is 0.
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<uint8_t>{0, 0, 255, 0}));
    EXPECT_EQ(Pixel(image, 1, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(image, 0, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(image, 1, 1), (std::vector<uint8_t>{0, 255, 0, 128}));

    ASSERT_TRUE(Decode(BuildIco({{3, 2, 24, Bitmap24()}}), image));
    // The stored bytes 1, 2, 3 come out as 3, 2, 1, and the mask supplies the alpha of 0.
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<uint8_t>{3, 2, 1, 0})) << "masked";
    EXPECT_EQ(Pixel(image, 2, 0), (std::vector<uint8_t>{9, 8, 7, 255}));
    EXPECT_EQ(Pixel(image, 1, 1), (std::vector<uint8_t>{60, 50, 40, 255}));

    ASSERT_TRUE(Decode(BuildIco({{8, 1, 1, Bitmap1()}}), image));
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(image, 1, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
    // Index 1 at x = 7 is white, and the mask 0x0F covers x = 4 to 7, so only the alpha changes.
    EXPECT_EQ(Pixel(image, 7, 0), (std::vector<uint8_t>{255, 255, 255, 0}));

    ASSERT_TRUE(Decode(BuildIco({{2, 1, 4, Bitmap4()}}), image));
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<uint8_t>{200, 0, 0, 255}));
    EXPECT_EQ(Pixel(image, 1, 0), (std::vector<uint8_t>{0, 100, 0, 255}));
}

TEST(IconFile, TakesTheLargestPictureAndPngEntries)
{
    PAL::IconImage image;
    // The larger picture comes second, so a decoder that simply took the first entry would fail
    // here.
    ASSERT_TRUE(Decode(BuildIco({{2, 2, 32, Bitmap32()}, {4, 3, 32, Png(4, 3, 9, 8, 7)}}), image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(Pixel(image, 3, 2), (std::vector<uint8_t>{9, 8, 7, 255}));
}

TEST(IconFile, FallsBackToAnotherPictureWhenTheBestIsBroken)
{
    IconBytes broken = Png(4, 4, 1, 1, 1);
    // Twenty bytes reach just past the width in the PNG's first chunk. The signature is intact, so
    // the entry still looks like a PNG but cannot be decoded.
    broken.resize(20);
    PAL::IconImage image;
    ASSERT_TRUE(Decode(BuildIco({{4, 4, 32, broken}, {2, 2, 32, Bitmap32()}}), image));
    EXPECT_EQ(image.width, 2);
}

TEST(IconFile, MalformedFilesFailAndLeaveTheImage)
{
    // The directory says 2 x 2 while the bitmap header says what the case asks for. The 64 zero
    // bytes are more than a 2 x 2 picture of 16 bits needs, so that case cannot fail for want of
    // pixels.
    auto withHeader = [](int width, int height, int bitCount, uint32_t compression) {
        IconBytes data = BitmapHeader(width, height, bitCount, compression);
        data.resize(data.size() + 64, 0);
        return BuildIco({{2, 2, bitCount, data}});
    };
    IconBytes truncatedPixels = BuildIco({{2, 2, 32, Bitmap32()}});
    // The whole file is 6 + 16 + 64 = 86 bytes. Cutting 20 leaves the bitmap header and a single
    // pixel, while the directory still promises 64 bytes.
    truncatedPixels.resize(truncatedPixels.size() - 20);
    IconBytes offsetPastEnd = BuildIco({{2, 2, 32, Bitmap32()}});
    // The entry's offset field is at 6 + 12 = 18. It becomes 0xFFFFFFF0, and adding the size of 64
    // in 32 bits gives 48, which would pass a plain comparison with the file's end.
    offsetPastEnd[18] = 0xF0;
    offsetPastEnd[19] = 0xFF;
    offsetPastEnd[20] = 0xFF;
    offsetPastEnd[21] = 0xFF;  // offset + size wraps around 32 bits
    IconBytes tooManyEntries = BuildIco({{2, 2, 32, Bitmap32()}});
    // The count becomes 255, whose directory alone would need 6 + 255 x 16 = 4086 bytes.
    tooManyEntries[4] = 0xFF;
    IconBytes cursorFile = BuildIco({{2, 2, 32, Bitmap32()}});
    // The type field: 1 is an icon, 2 a cursor.
    cursorFile[2] = 2;

    const std::vector<std::pair<const char*, IconBytes>> cases = {
        {"empty", {}},
        {"short directory", {0, 0, 1}},
        {"no entries", {0, 0, 1, 0, 0, 0}},
        {"cursor file", cursorFile},
        {"count past the end", tooManyEntries},
        {"offset past the end", offsetPastEnd},
        {"pixels cut short", truncatedPixels},
        {"zero height", withHeader(2, 0, 32, 0)},
        {"negative width", withHeader(-2, 2, 32, 0)},
        {"huge picture", withHeader(100000, 100000, 32, 0)},
        {"16 bits", withHeader(2, 2, 16, 0)},
        {"run-length coded", withHeader(2, 2, 8, 1)},
    };
    for (const auto& [name, file] : cases) {
        PAL::IconImage image;
        // No fixture is 7 wide, so a decoder that wrote the size before it failed would be
        // noticed.
        image.width = 7;
        EXPECT_FALSE(Decode(file, image)) << name;
        EXPECT_EQ(image.width, 7) << name;
    }
    PAL::IconImage image;
    EXPECT_FALSE(PAL::DecodeIconFile(nullptr, 100, image));
    EXPECT_FALSE(PAL::LoadIconFile("\\no\\such\\icon.ico", image));
}

// ---- The window, on the virtual display ------------------------------------

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PAL::InitVideo())
            GTEST_SKIP() << "no display: " << SDL_GetError();
        // A false result means that a quit was taken, perhaps one left by an earlier test. Pumping
        // goes on until a pass ends without one.
        while (!PAL::PumpMessages()) {
        }
        closeRequests = 0;
    }

    // Queues a close request as if the user had asked for it; nothing happens until the next pump.
    // The window must still exist, since the event finds it by its SDL id.
    static void PushClose(const PAL::Window& window)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.GetHandle()));
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Queues a marker that does nothing itself: whether it is still queued tells how far a pump
    // got.
    static void PushUserEvent()
    {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Peeking leaves the events in the queue, so asking does not alter what is measured. The count
    // stops at 8.
    static int QueuedUserEvents()
    {
        SDL_Event events[8];
        return SDL_PeepEvents(events, 8, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT);
    }

    static SDL_Rect UsableBounds()
    {
        SDL_Rect usable{};
        SDL_GetDisplayUsableBounds(0, &usable);
        return usable;
    }

    // Asks SDL itself, so a test can compare the real window with what the PAL::Window object
    // reports.
    static Uint32 Flags(const PAL::Window& window)
    {
        return SDL_GetWindowFlags(static_cast<SDL_Window*>(window.GetHandle()));
    }

public:
    // Static and public because the close callbacks are plain functions with no object to count
    // in. SetUp resets it, as it would otherwise carry over between tests.
    static inline int closeRequests = 0;
};

// Leaves the cancel flag alone, so the quit that follows a close goes ahead.
void CountClose(PAL::Window&, bool&)
{
    ++WindowTest::closeRequests;
}

void CountAndCancel(PAL::Window&, bool& cancel)
{
    ++WindowTest::closeRequests;
    cancel = true;
}

// What the application's close callback does: it asks for the quit itself.
void ExitOnClose(PAL::Window&, bool&)
{
    ++WindowTest::closeRequests;
    PAL::PostQuit();
}

} // namespace

TEST_F(WindowTest, SmallWindowIsCentredAndLargeOneStartsAtTheCorner)
{
    const SDL_Rect usable = UsableBounds();
    Engine::RenderingWindow small(usable.w / 2, usable.h / 2);
    ASSERT_NE(small.GetHandle(), nullptr);
    EXPECT_FALSE(small.IsVisible());
    EXPECT_FALSE(Flags(small) & SDL_WINDOW_SHOWN);
    int x = -1;
    int y = -1;
    small.GetPosition(x, y);
    // Half the free space goes on each side: a usable width of 1000 gives a 500 wide window at 250
    // from the left edge of the area.
    EXPECT_EQ(x, usable.x + (usable.w - usable.w / 2) / 2);
    EXPECT_EQ(y, usable.y + (usable.h - usable.h / 2) / 2);

    // Filling the usable width alone is enough to lose the centring on both axes, though the
    // height would still fit.
    Engine::RenderingWindow large(usable.w, usable.h / 2);
    large.GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(WindowTest, BorderOffHidesCaptionAndFrameAndKeepsTheClientSize)
{
    PAL::Window window(320, 200);
    window.SetBorder(false);
    EXPECT_FALSE(window.ShowsCaption());
    EXPECT_FALSE(window.ShowsSizingFrame());
    EXPECT_TRUE(Flags(window) & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(Flags(window) & SDL_WINDOW_RESIZABLE);

    // The border hides the sizing frame without clearing the resizable switch, so bringing it back
    // restores both.
    window.SetBorder(true);
    EXPECT_FALSE(Flags(window) & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(Flags(window) & SDL_WINDOW_RESIZABLE) << "the resizable switch is still on";

    window.SetResizable(false);
    window.SetMaximizeBox(false);
    EXPECT_FALSE(Flags(window) & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(window.ShowsCaption());

    int width = 0;
    int height = 0;
    // The client area must still be what the constructor was given after the frame has gone,
    // returned and lost its sizing edge.
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
}

TEST_F(WindowTest, PlacementTitleAndVisibility)
{
    PAL::Window window(160, 120);
    window.SetTitle("Brevonia");
    EXPECT_STREQ(window.GetTitle(), "Brevonia");
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(window.GetHandle())), "Brevonia");
    window.SetPosition(40, 30);
    int x = 0;
    int y = 0;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    window.SetClientSize(200, 150);
    int width = 0;
    int height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    window.SetTopMost(true);
    window.SetVisible(true);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(Flags(window) & SDL_WINDOW_SHOWN);
    window.SetVisible(false);
    EXPECT_FALSE(Flags(window) & SDL_WINDOW_SHOWN);

    window.Destory();
    EXPECT_EQ(window.GetHandle(), nullptr);
    window.Destory();  // a second time does nothing
    window.SetTitle("after");  // nor do the setters on a destroyed window
}

TEST_F(WindowTest, IconFromAnIcoFileAndFromAMissingOne)
{
    // Named per process: test runs of other trees share the folder.
    const std::string path = ::testing::TempDir() + "platform_icon_" + std::to_string(::getpid()) + ".ico";
    const IconBytes file = BuildIco({{2, 2, 32, Bitmap32()}});
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);

    PAL::Window window(64, 64);
    PAL::IconImage image;
    // Proves that the file itself decodes, so SetIcon below is given a usable icon.
    EXPECT_TRUE(PAL::LoadIconFile(path.c_str(), image));
    window.SetIcon(path.c_str());
    EXPECT_EQ(window.GetIcon(), path);
    // The name is kept even when there is no such file: GetIcon reports what was asked for, not
    // what was loaded.
    window.SetIcon("\\Resources\\GameIcon\\Missing.ico");
    EXPECT_STREQ(window.GetIcon(), "\\Resources\\GameIcon\\Missing.ico");
    std::remove(path.c_str());
}

TEST_F(WindowTest, EmptyQueuePumpsTrue)
{
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(WindowTest, CloseRequestPostsOneQuitAndStopsThePump)
{
    PAL::Window window(64, 64);
    window.SetCloseCallback(&ExitOnClose);
    // The order matters: the close is handled first, and the marker behind it shows that the pump
    // stopped there.
    PushClose(window);
    PushUserEvent();

    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(QueuedUserEvents(), 1) << "messages behind the quit stay queued";

    // A second quit would make this pump return false. Returning true also means it ran on to the
    // marker and took it.
    EXPECT_TRUE(PAL::PumpMessages()) << "the callback's quit and the window's are one quit";
    EXPECT_EQ(QueuedUserEvents(), 0);
}

TEST_F(WindowTest, CloseWithoutCallbackQuitsAndCancelledCloseDoesNot)
{
    PAL::Window window(64, 64);
    PushClose(window);
    EXPECT_FALSE(PAL::PumpMessages());
    // The quit was used up by the pump that returned false.
    EXPECT_TRUE(PAL::PumpMessages());

    window.SetCloseCallback(&CountAndCancel);
    PushClose(window);
    EXPECT_TRUE(PAL::PumpMessages());
    // One, not two: the first close came before a callback was set.
    EXPECT_EQ(closeRequests, 1);
    EXPECT_FALSE(PAL::IsQuitPending());
    EXPECT_NE(window.GetHandle(), nullptr) << "a close never destroys the window";

    window.SetCloseCallback(&CountClose);
    PushClose(window);
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_EQ(closeRequests, 2);
}

// Unlike a close met in the queue, a quit posted beforehand waits for the messages already there,
// so a single pump takes the marker and then returns false.
TEST_F(WindowTest, QuitPostedBeforeThePumpComesAfterQueuedMessages)
{
    PushUserEvent();
    PAL::PostQuit();
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_EQ(QueuedUserEvents(), 0) << "the message queued before the quit was dispatched";
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(WindowTest, MousePositionIsClampedToTheClientAreaWithYFromTheBottom)
{
    PAL::Window window(200, 100);
    window.SetPosition(100, 50);
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The cases are built from the client area's actual place on the screen, not from the position
    // asked for, so they do not depend on where the window ended up.
    ASSERT_TRUE(PAL::GetClientRect(window.GetHandle(), left, top, width, height));

    Input::MouseImp mouse(Input::ModePolled);
    mouse.SetWindow(window.GetHandle());
    EXPECT_EQ(mouse.GetWindow(), window.GetHandle());
    const bool none[3] = {false, false, false};
    struct Case {
        int screenX;
        int screenY;
        int clientX;
        int clientY;
        bool inWindow;
    };
    // Client y counts up from the bottom row: 10 rows below the top of a 100 high area is 100 - 1
    // - 10 = 89. Points outside are clamped to the nearest edge, at most width - 1 and height - 1,
    // and reported as outside the window.
    const Case cases[] = {
        {left + 50, top + 10, 50, 89, true},
        {left, top + height - 1, 0, 0, true},
        {left - 30, top + height + 40, 0, 0, false},   // left of and below
        {left + width + 5, top - 5, width - 1, height - 1, false},
    };
    for (const Case& c : cases) {
        mouse.UpdateFromState(c.screenX, c.screenY, none);
        mouse.UpdateFromState(c.screenX, c.screenY, none);  // past any wait
        int x = -1;
        int y = -1;
        mouse.GetClientPosition(x, y);
        EXPECT_EQ(x, c.clientX) << c.screenX << "," << c.screenY;
        EXPECT_EQ(y, c.clientY) << c.screenX << "," << c.screenY;
        EXPECT_EQ(mouse.IsInWindow(), c.inWindow) << c.screenX << "," << c.screenY;
    }
}

TEST_F(WindowTest, MouseSetPositionWarpsTheCursorToTheClientPoint)
{
    PAL::Window window(200, 100);
    window.SetPosition(120, 80);
    window.SetVisible(true);
    PAL::PumpMessages();
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(PAL::GetClientRect(window.GetHandle(), left, top, width, height));

    Input::MouseImp mouse(Input::ModePolled);
    mouse.SetWindow(window.GetHandle());
    mouse.SetPosition(10, 20);
    // The new position is reported at once, without an update in between.
    EXPECT_EQ(mouse.GetPositionX(), 10);
    EXPECT_EQ(mouse.GetPositionY(), 20);
    int x = 0;
    int y = 0;
    PAL::ReadCursorPosition(window.GetHandle(), x, y);
    EXPECT_EQ(x, left + 10);
    // The way back from client to screen: y = 20 in a 100 high area is 100 - 1 - 20 = 79 rows
    // below its top.
    EXPECT_EQ(y, top + height - 1 - 20);

    mouse.ShowCursor(false);
    EXPECT_FALSE(mouse.IsCursorVisible());
    mouse.ShowCursor(true);
    EXPECT_TRUE(mouse.IsCursorVisible());
}

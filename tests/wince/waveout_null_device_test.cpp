/*
 * Drives the waveOut calls against the null audio backend under a fake clock, so each test knows
 * exactly how many milliseconds have passed when it checks positions, WOM_DONE timing, looping,
 * reset, close, pause, rate, volume and open-time checks. The fixture installs the fake clock,
 * selects the null backend and opens one handle through a MessageRecorder that keeps the messages
 * the device sends. Tests queue buffers with play and move time with advance, which also waits
 * until the audio thread has delivered what became due. The last test runs without the fixture and
 * puts the null backend back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/wince/waveout_test_support.h"
#include "wince/audio_options.h"
#include "wince/clock.h"

namespace {

using waveout_test::Buffer;
using waveout_test::MessageRecorder;
using waveout_test::pcmFormat;

// 8 kHz mono 16-bit: 16 bytes per millisecond.
constexpr DWORD bytesPerMillisecond = 16;

class WaveOutNullDevice : public testing::Test {
 protected:
  void SetUp() override {
    // The fake clock goes in before the backend and handle, so the device measures playback only
    // in the milliseconds that advance adds.
    wince::useFakeClock(5000, false);
    ASSERT_TRUE(wince::selectAudioBackend(wince::AudioChoice::null));
    // Every fixture test starts with this handle open at 8 kHz mono 16-bit, so its WOM_OPEN is
    // always the first recorded message.
    ASSERT_EQ(recorder.open(&waveOut, pcmFormat(8000, 1, 16)), MMSYSERR_NOERROR);
  }
  void TearDown() override {
    // waveOut stays null when SetUp's open failed; a test that reopens stores its new handle here
    // so this still closes it.
    if (waveOut) {
      // Reset returns any buffer still queued, so the close below is not refused with
      // WAVERR_STILLPLAYING.
      waveOutReset(waveOut);
      EXPECT_EQ(waveOutClose(waveOut), MMSYSERR_NOERROR);
    }
    // Restored last, after the handle is gone.
    wince::useRealClock();
  }

  void play(Buffer& buffer) {
    // Prepare must come before write; the headers test shows write refusing an unprepared header.
    ASSERT_EQ(waveOutPrepareHeader(waveOut, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(waveOut, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  void advance(uint64_t milliseconds) {
    wince::advanceFakeClock(milliseconds);
    // Waiting after the clock step means every message due at the new time has reached the
    // recorder before the caller looks.
    wince::waitForAudioCallbacks();
  }
  DWORD positionIn(UINT kind) {
    // u.ms is returned for every kind: ms, cb and sample share one DWORD in the MMTIME union, so
    // the same read serves TIME_MS, TIME_BYTES and TIME_SAMPLES.
    MMTIME time{};
    time.wType = kind;
    EXPECT_EQ(waveOutGetPosition(waveOut, &time, sizeof time), MMSYSERR_NOERROR);
    // The device may rewrite wType to a kind it prefers, as the TIME_SMPTE test shows; this makes
    // sure the number is in the kind asked for.
    EXPECT_EQ(time.wType, kind);
    return time.u.ms;
  }

  // Keeps the messages sent to the fixture's handle; finished() gives the headers that came back
  // done, in order.
  MessageRecorder recorder;
  HWAVEOUT waveOut = nullptr;
};

TEST_F(WaveOutNullDevice, PositionFollowsFakeTimeAndTheBufferFinishesWhenItsTimeHasPassed) {
  // 100 ms of audio is 1600 bytes at 16 bytes per millisecond.
  Buffer buffer(100 * bytesPerMillisecond);
  play(buffer);
  advance(40);
  // After 40 ms the same position reads 40 in ms, 640 in bytes and 320 in samples, since 8000
  // samples per second is 8 per millisecond.
  EXPECT_EQ(positionIn(TIME_MS), 40u);
  EXPECT_EQ(positionIn(TIME_BYTES), 40 * bytesPerMillisecond);
  EXPECT_EQ(positionIn(TIME_SAMPLES), 320u);
  // At 99 ms the buffer still has 1 ms left, so no WOM_DONE yet and the header stays queued.
  advance(59);
  EXPECT_TRUE(recorder.finished().empty());
  EXPECT_TRUE(buffer.header.dwFlags & WHDR_INQUEUE);

  advance(1);
  const auto messages = recorder.messages();
  // Only the open and this one WOM_DONE, delivered on the audio thread rather than the test's.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, WOM_OPEN);
  EXPECT_EQ(messages[1].message, WOM_DONE);
  EXPECT_EQ(messages[1].header, &buffer.header);
  EXPECT_EQ(messages[1].waveOut, waveOut);
  EXPECT_NE(messages[1].thread, std::this_thread::get_id());
  // Done clears WHDR_INQUEUE and sets WHDR_DONE; the header stays prepared.
  EXPECT_EQ(buffer.header.dwFlags, WHDR_PREPARED | WHDR_DONE);

  // A device with nothing to play stands still.
  advance(1000);
  EXPECT_EQ(positionIn(TIME_MS), 100u);
}

TEST_F(WaveOutNullDevice, UnknownTimeKindsAreAnsweredInBytes) {
  Buffer buffer(100 * bytesPerMillisecond);
  play(buffer);
  advance(10);
  MMTIME time{};
  // Asked in SMPTE, the device answers in bytes and says so in wType: 10 ms is 160 bytes.
  time.wType = TIME_SMPTE;
  ASSERT_EQ(waveOutGetPosition(waveOut, &time, sizeof time), MMSYSERR_NOERROR);
  EXPECT_EQ(time.wType, TIME_BYTES);
  EXPECT_EQ(time.u.cb, 10 * bytesPerMillisecond);
  // The buffer still plays: the device lets go of it before it goes out of
  // scope (a reset in TearDown would write into the dead buffer).
  EXPECT_EQ(waveOutReset(waveOut), MMSYSERR_NOERROR);
}

TEST_F(WaveOutNullDevice, LoopedBuffersPlayTheirCountAndComeBackTogetherAtTheEnd) {
  struct Case {
    DWORD loops;
    uint64_t finishesAt;  // milliseconds for a 50 ms buffer
  };
  // Loop counts 0 and 1 both play the 50 ms buffer once; a count of 3 plays it three times, 150
  // ms.
  for (const Case& c : {Case{0, 50}, Case{1, 50}, Case{3, 150}}) {
    SCOPED_TRACE(c.loops);
    // The recorder keeps every round's messages, so each round counts from what was there before
    // it.
    const size_t before = recorder.finished().size();
    Buffer buffer(50 * bytesPerMillisecond, WHDR_BEGINLOOP | WHDR_ENDLOOP, c.loops);
    play(buffer);
    advance(c.finishesAt - 1);
    EXPECT_EQ(recorder.finished().size(), before);
    advance(1);
    EXPECT_EQ(recorder.finished().size(), before + 1);
    EXPECT_EQ(positionIn(TIME_MS), c.finishesAt);
    // Reset puts the position back to 0 for the next round and releases the header before this
    // round's Buffer goes out of scope.
    ASSERT_EQ(waveOutReset(waveOut), MMSYSERR_NOERROR);
  }
}

TEST_F(WaveOutNullDevice, ALoopOverTwoBuffersHoldsBothUntilItEndsThenPlaysWhatFollows) {
  // first opens a loop that second closes, so the 30 ms pair plays 2 times: 60 ms in all.
  Buffer first(10 * bytesPerMillisecond, WHDR_BEGINLOOP, 2);
  Buffer second(20 * bytesPerMillisecond, WHDR_ENDLOOP);
  Buffer after(5 * bytesPerMillisecond);
  play(first);
  play(second);
  play(after);
  advance(59);
  EXPECT_TRUE(recorder.finished().empty());
  advance(1);
  // Both headers of the loop come back together at 60 ms; first is not returned at 10 ms.
  EXPECT_EQ(recorder.finished(), (std::vector<WAVEHDR*>{&first.header, &second.header}));
  advance(5);
  // after waited behind the loop and its 5 ms end at 65 ms.
  EXPECT_EQ(recorder.finished().back(), &after.header);
}

TEST_F(WaveOutNullDevice, ALoopOfEmptyBuffersEndsAtOnce) {
  Buffer empty(0, WHDR_BEGINLOOP | WHDR_ENDLOOP, 0x7FFFFFFF);
  play(empty);
  // A loop of zero bytes finishes with no time passing, however large its count.
  advance(0);
  EXPECT_EQ(recorder.finished(), std::vector<WAVEHDR*>{&empty.header});
}

TEST_F(WaveOutNullDevice, ResetMidBufferReturnsEveryBufferDoneBeforeItReturnsAndNothingAfter) {
  // With a loop count this large, playing does not finish within the test; only reset returns it.
  Buffer playing(100 * bytesPerMillisecond, WHDR_BEGINLOOP | WHDR_ENDLOOP, 0x7FFFFFFF);
  Buffer waiting(100 * bytesPerMillisecond);
  play(playing);
  play(waiting);
  advance(30);
  ASSERT_EQ(waveOutReset(waveOut), MMSYSERR_NOERROR);
  // No waiting for the audio thread: reset has delivered them already.
  EXPECT_EQ(recorder.finished(), (std::vector<WAVEHDR*>{&playing.header, &waiting.header}));
  // Reset leaves the loop flags as written and adds WHDR_DONE.
  EXPECT_EQ(playing.header.dwFlags, WHDR_PREPARED | WHDR_DONE | WHDR_BEGINLOOP | WHDR_ENDLOOP);
  EXPECT_EQ(waiting.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  // Reset also puts the position back to 0.
  EXPECT_EQ(positionIn(TIME_MS), 0u);

  const size_t delivered = recorder.messages().size();
  advance(500);
  // Nothing is queued after the reset, so no message comes even 500 ms later.
  EXPECT_EQ(recorder.messages().size(), delivered);

  // Played again after a reset, a buffer starts from its beginning.
  play(waiting);
  // waiting is still prepared, so it is written again without a new prepare, and its full 100 ms
  // must pass.
  advance(100);
  EXPECT_EQ(recorder.finished().back(), &waiting.header);
}

TEST_F(WaveOutNullDevice, CloseDeliversWomCloseBeforeItReturnsAndRetiresTheHandle) {
  Buffer buffer(10 * bytesPerMillisecond);
  play(buffer);
  // Close and unprepare are both refused while the buffer is queued.
  EXPECT_EQ(waveOutClose(waveOut), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutUnprepareHeader(waveOut, &buffer.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  wince::advanceFakeClock(10);
  // The buffer's time is over, so the device has finished it by now.
  ASSERT_EQ(waveOutClose(waveOut), MMSYSERR_NOERROR);
  const auto messages = recorder.messages();
  // Close has delivered WOM_CLOSE, after the WOM_DONE, by the time it returns, so the list is
  // complete without waiting.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1].message, WOM_DONE);
  EXPECT_EQ(messages[2].message, WOM_CLOSE);

  // The closed handle is refused by every call, even for a header that is still prepared.
  EXPECT_EQ(waveOutWrite(waveOut, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutClose(waveOut), MMSYSERR_INVALHANDLE);
  // A new handle never takes the old one's value.
  HWAVEOUT next = nullptr;
  ASSERT_EQ(recorder.open(&next, pcmFormat(8000, 1, 16)), MMSYSERR_NOERROR);
  EXPECT_NE(next, waveOut);
  // Stored so TearDown resets and closes the new handle.
  waveOut = next;
}

TEST_F(WaveOutNullDevice, HeadersMustBePreparedAndNotQueuedTwice) {
  Buffer buffer(10 * bytesPerMillisecond);
  // Write needs a prepared header; a null header or a size below sizeof(WAVEHDR) is a parameter
  // error.
  EXPECT_EQ(waveOutWrite(waveOut, &buffer.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
  EXPECT_EQ(waveOutWrite(waveOut, nullptr, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveOutPrepareHeader(waveOut, &buffer.header, sizeof(WAVEHDR) - 1), MMSYSERR_INVALPARAM);
  play(buffer);
  // A header already queued cannot be written a second time.
  EXPECT_EQ(waveOutWrite(waveOut, &buffer.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  advance(10);
  EXPECT_EQ(waveOutUnprepareHeader(waveOut, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  // Once done, unprepare succeeds and clears WHDR_PREPARED.
  EXPECT_EQ(buffer.header.dwFlags & WHDR_PREPARED, 0u);
}

TEST_F(WaveOutNullDevice, PauseHoldsPositionAndRestartGoesOn) {
  Buffer buffer(100 * bytesPerMillisecond);
  play(buffer);
  advance(20);
  // Paused at 20 ms, the position and the unfinished buffer both hold through 500 ms of clock.
  ASSERT_EQ(waveOutPause(waveOut), MMSYSERR_NOERROR);
  advance(500);
  EXPECT_EQ(positionIn(TIME_MS), 20u);
  EXPECT_TRUE(recorder.finished().empty());
  // Restart of a device that plays changes nothing.
  ASSERT_EQ(waveOutRestart(waveOut), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutRestart(waveOut), MMSYSERR_NOERROR);
  // 80 ms of the buffer remain after the pause: still queued at the 79th ms, done at the 80th.
  advance(79);
  EXPECT_TRUE(recorder.finished().empty());
  advance(1);
  EXPECT_EQ(recorder.finished().size(), 1u);
}

TEST_F(WaveOutNullDevice, BuffersWrittenWhilePausedWaitForRestart) {
  // Paused before anything is queued, the buffer waits and the position stays at 0.
  ASSERT_EQ(waveOutPause(waveOut), MMSYSERR_NOERROR);
  Buffer buffer(10 * bytesPerMillisecond);
  play(buffer);
  advance(100);
  EXPECT_EQ(positionIn(TIME_MS), 0u);
  ASSERT_EQ(waveOutRestart(waveOut), MMSYSERR_NOERROR);
  // After restart the buffer's 10 ms play out in 10 ms of clock.
  advance(10);
  EXPECT_EQ(recorder.finished().size(), 1u);
}

TEST_F(WaveOutNullDevice, PlaybackRateScalesHowFastTheBufferPlays) {
  DWORD rate = 0;
  ASSERT_EQ(waveOutGetPlaybackRate(waveOut, &rate), MMSYSERR_NOERROR);
  // Playback rate is a 16.16 fixed-point multiplier as in Win32: 0x10000 is normal speed, 0x20000
  // double, 0x8000 half.
  EXPECT_EQ(rate, 0x10000u);
  ASSERT_EQ(waveOutSetPlaybackRate(waveOut, 0x20000), MMSYSERR_NOERROR);
  Buffer buffer(100 * bytesPerMillisecond);
  play(buffer);
  advance(25);
  // At double rate 25 ms of clock play 50 ms of the buffer.
  EXPECT_EQ(positionIn(TIME_MS), 50u);
  // Time played so far keeps the rate it was played at.
  ASSERT_EQ(waveOutSetPlaybackRate(waveOut, 0x8000), MMSYSERR_NOERROR);
  // The remaining 50 ms at half rate take 100 ms of clock: unfinished at 99, done at 100.
  advance(99);
  EXPECT_TRUE(recorder.finished().empty());
  advance(1);
  EXPECT_EQ(recorder.finished().size(), 1u);

  for (DWORD refused : {DWORD(0), DWORD(0xFFF), DWORD(0x80001)})
    EXPECT_EQ(waveOutSetPlaybackRate(waveOut, refused), MMSYSERR_INVALPARAM) << refused;
  // The refused values left the rate as it was, so it still reads 0x8000.
  ASSERT_EQ(waveOutGetPlaybackRate(waveOut, &rate), MMSYSERR_NOERROR);
  EXPECT_EQ(rate, 0x8000u);
}

TEST_F(WaveOutNullDevice, VolumeBelongsToEachHandleAndTheDeviceHasItsOwn) {
  MessageRecorder otherRecorder;
  HWAVEOUT other = nullptr;
  // A second handle in another format, with its own recorder; the first handle's volume change
  // must not reach it.
  ASSERT_EQ(otherRecorder.open(&other, pcmFormat(22050, 2, 8)), MMSYSERR_NOERROR);
  DWORD volume = 0;
  ASSERT_EQ(waveOutGetVolume(waveOut, &volume), MMSYSERR_NOERROR);
  // A new handle starts at full volume on both channels, the low word being left and the high word
  // right.
  EXPECT_EQ(volume, 0xFFFFFFFFu);
  ASSERT_EQ(waveOutSetVolume(waveOut, 0x80001234), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutGetVolume(waveOut, &volume), MMSYSERR_NOERROR);
  EXPECT_EQ(volume, 0x80001234u);
  ASSERT_EQ(waveOutGetVolume(other, &volume), MMSYSERR_NOERROR);
  EXPECT_EQ(volume, 0xFFFFFFFFu);

  DWORD master = 0;
  // A null handle reads and sets the device's own volume, kept apart from each handle's.
  ASSERT_EQ(waveOutGetVolume(nullptr, &master), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutSetVolume(nullptr, 0x40004000), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
  EXPECT_EQ(volume, 0x40004000u);
  ASSERT_EQ(waveOutGetVolume(waveOut, &volume), MMSYSERR_NOERROR);
  EXPECT_EQ(volume, 0x80001234u);
  // Puts the device volume back as this test found it.
  waveOutSetVolume(nullptr, master);
  // other is closed here since TearDown only knows the fixture's handle.
  EXPECT_EQ(waveOutClose(other), MMSYSERR_NOERROR);
}

TEST_F(WaveOutNullDevice, ACallbackMayQueueTheNextBuffer) {
  // The streaming pattern: each WOM_DONE writes the other buffer again.
  struct Stream {
    Buffer buffers[2]{Buffer(10 * bytesPerMillisecond), Buffer(10 * bytesPerMillisecond)};
    // Atomic because the callback changes it on the audio thread while the test reads it.
    std::atomic<int> written{0};
    static void callback(HWAVEOUT waveOut, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR) {
      auto* stream = reinterpret_cast<Stream*>(instance);
      if (message != WOM_DONE || stream->written >= 6) return;
      // written starts at 1 for the hand-written buffers[0], so the first WOM_DONE writes
      // buffers[1], the next buffers[0], and so on; counts 1 to 5 add five buffers, six with the
      // first, 60 ms of audio.
      Buffer& next = stream->buffers[stream->written++ % 2];
      waveOutWrite(waveOut, &next.header, sizeof(WAVEHDR));
    }
  } stream;
  HWAVEOUT streaming = nullptr;
  const WAVEFORMATEX format = pcmFormat(8000, 1, 16);
  ASSERT_EQ(waveOutOpen(&streaming, 0, &format, reinterpret_cast<DWORD_PTR>(&Stream::callback),
                        reinterpret_cast<DWORD_PTR>(&stream), CALLBACK_FUNCTION),
            MMSYSERR_NOERROR);
  for (Buffer& buffer : stream.buffers) waveOutPrepareHeader(streaming, &buffer.header, sizeof(WAVEHDR));
  // Counts the buffers[0] written by hand below.
  stream.written = 1;
  ASSERT_EQ(waveOutWrite(streaming, &stream.buffers[0].header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  // 100 ms of clock in 10 ms steps, more than the 60 ms the stream lasts, so the callback chain
  // has run out.
  for (int step = 0; step < 10; ++step) advance(10);
  EXPECT_EQ(stream.written, 6);
  MMTIME time{TIME_MS, {}};
  waveOutGetPosition(streaming, &time, sizeof time);
  // With its queue empty the device stands at 60 ms.
  EXPECT_EQ(time.u.ms, 60u);
  EXPECT_EQ(waveOutClose(streaming), MMSYSERR_NOERROR);
}

TEST_F(WaveOutNullDevice, ACallbackMayResetAndCloseItsOwnHandle) {
  // Reset and close wait for the audio thread's messages; called on that
  // thread they hand them over in place instead of waiting for themselves.
  struct SelfClosing {
    Buffer buffers[2]{Buffer(10 * bytesPerMillisecond), Buffer(10 * bytesPerMillisecond)};
    std::vector<UINT> received;
    MMRESULT resetResult = MMSYSERR_ERROR, closeResult = MMSYSERR_ERROR;
    static void callback(HWAVEOUT waveOut, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR) {
      auto* self = reinterpret_cast<SelfClosing*>(instance);
      // WOM_OPEN is received first, so a size of 2 means the first WOM_DONE.
      self->received.push_back(message);
      if (message != WOM_DONE || self->received.size() != 2) return;
      // Reset here delivers the second buffer's WOM_DONE by calling this callback again from
      // inside; with 3 messages received, that inner call only records it.
      self->resetResult = waveOutReset(waveOut);
      self->closeResult = waveOutClose(waveOut);
    }
  } self;
  HWAVEOUT handle = nullptr;
  const WAVEFORMATEX format = pcmFormat(8000, 1, 16);
  ASSERT_EQ(waveOutOpen(&handle, 0, &format, reinterpret_cast<DWORD_PTR>(&SelfClosing::callback),
                        reinterpret_cast<DWORD_PTR>(&self), CALLBACK_FUNCTION),
            MMSYSERR_NOERROR);
  for (Buffer& buffer : self.buffers) {
    waveOutPrepareHeader(handle, &buffer.header, sizeof(WAVEHDR));
    waveOutWrite(handle, &buffer.header, sizeof(WAVEHDR));
  }
  // Only the first buffer's 10 ms pass; the second is ended by the reset inside the callback.
  advance(10);
  EXPECT_EQ(self.resetResult, MMSYSERR_NOERROR);
  EXPECT_EQ(self.closeResult, MMSYSERR_NOERROR);
  EXPECT_EQ(self.received, (std::vector<UINT>{WOM_OPEN, WOM_DONE, WOM_DONE, WOM_CLOSE}));
  // The callback's close retired the handle.
  EXPECT_EQ(waveOutClose(handle), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveOutNullDevice, OpeningChecksTheFormatAndTheFlags) {
  struct Case {
    const char* name;
    WAVEFORMATEX format;
  };
  WAVEFORMATEX compressed = pcmFormat(8000, 1, 16);
  compressed.wFormatTag = 2;
  WAVEFORMATEX misaligned = pcmFormat(8000, 2, 16);
  // Two 16-bit channels need 4 bytes per block, not 2.
  misaligned.nBlockAlign = 2;
  WAVEFORMATEX noRate = pcmFormat(8000, 1, 8);
  noRate.nSamplesPerSec = 0;
  // Each of these formats is refused with WAVERR_BADFORMAT.
  for (const Case& c : {Case{"compressed", compressed}, Case{"three channels", pcmFormat(8000, 3, 16)},
                        Case{"24 bits", pcmFormat(8000, 1, 24)}, Case{"block align", misaligned},
                        Case{"no rate", noRate}}) {
    HWAVEOUT refused = nullptr;
    EXPECT_EQ(recorder.open(&refused, c.format), WAVERR_BADFORMAT) << c.name;
  }
  const WAVEFORMATEX format = pcmFormat(8000, 1, 16);
  HWAVEOUT refused = nullptr;
  // Only device 0 exists.
  EXPECT_EQ(waveOutOpen(&refused, 1, &format, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  // A callback kind outside the known flags is refused.
  EXPECT_EQ(waveOutOpen(&refused, 0, &format, 0, 0, 0x00050000), MMSYSERR_INVALFLAG);
  // CALLBACK_FUNCTION with a null callback is a parameter error.
  EXPECT_EQ(waveOutOpen(&refused, 0, &format, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);
  // The device may be opened without a callback.
  HWAVEOUT silent = nullptr;
  // WAVE_MAPPER is accepted as well as device 0.
  ASSERT_EQ(waveOutOpen(&silent, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(silent), MMSYSERR_NOERROR);
}

TEST_F(WaveOutNullDevice, TheDeviceReportsVolumeAndRateControl) {
  // The null backend offers one device claiming volume, left/right volume and rate control, with
  // two channels.
  EXPECT_EQ(waveOutGetNumDevs(), 1u);
  WAVEOUTCAPS caps{};
  ASSERT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_EQ(caps.dwSupport & (WAVECAPS_VOLUME | WAVECAPS_LRVOLUME | WAVECAPS_PLAYBACKRATE),
            WAVECAPS_VOLUME | WAVECAPS_LRVOLUME | WAVECAPS_PLAYBACKRATE);
  EXPECT_EQ(caps.wChannels, 2);
  EXPECT_EQ(waveOutGetDevCaps(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
  EXPECT_FALSE(wince::selectAudioBackend(wince::AudioChoice::none));  // a handle is open
}

TEST_F(WaveOutNullDevice, NoCallbackArrivesAfterResetAndCloseWhileAnotherThreadDrivesTheClock) {
  // Counts callbacks that arrive after closed is set, which happens only once reset and close have
  // both returned.
  struct Watch {
    std::atomic<bool> closed{false};
    std::atomic<int> late{0};
    static void callback(HWAVEOUT, UINT, DWORD_PTR instance, DWORD_PTR, DWORD_PTR) {
      auto* watch = reinterpret_cast<Watch*>(instance);
      if (watch->closed) ++watch->late;
    }
  };
  std::atomic<bool> running{true};
  // Moves the clock 1 ms at a time from another thread, so buffers finish at moments the test does
  // not choose.
  std::thread clockDriver([&] {
    while (running) {
      wince::advanceFakeClock(1);
      wince::waitForAudioCallbacks();
    }
  });
  const WAVEFORMATEX format = pcmFormat(8000, 1, 16);
  for (int round = 0; round < 200; ++round) {
    Watch watch;
    HWAVEOUT handle = nullptr;
    ASSERT_EQ(waveOutOpen(&handle, 0, &format, reinterpret_cast<DWORD_PTR>(&Watch::callback),
                          reinterpret_cast<DWORD_PTR>(&watch), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // 16 bytes is 1 ms of audio: buffers of 1 ms, 2 ms and a 1 ms loop played 3 times, so some may
    // finish during the round while others are still queued at reset.
    Buffer buffers[3]{Buffer(16), Buffer(32), Buffer(16, WHDR_BEGINLOOP | WHDR_ENDLOOP, 3)};
    for (Buffer& buffer : buffers) {
      waveOutPrepareHeader(handle, &buffer.header, sizeof(WAVEHDR));
      waveOutWrite(handle, &buffer.header, sizeof(WAVEHDR));
    }
    // Odd rounds yield to shift where the reset lands against the clock thread.
    if (round % 2) std::this_thread::yield();
    ASSERT_EQ(waveOutReset(handle), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(handle), MMSYSERR_NOERROR);
    watch.closed = true;
    // Lets any callback still in flight finish before late is checked.
    wince::waitForAudioCallbacks();
    ASSERT_EQ(watch.late, 0) << round;
  }
  // The driver is stopped and joined before the test ends, so TearDown restores the real clock
  // with nothing advancing the fake one.
  running = false;
  clockDriver.join();
}

// Runs without the fixture, so no handle is open and switching the backend to none is allowed.
TEST(WaveOutWithoutDevice, OpeningFailsAndNothingPlays) {
  ASSERT_TRUE(wince::selectAudioBackend(wince::AudioChoice::none));
  EXPECT_STREQ(wince::audioBackendName(), "none");
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  WAVEOUTCAPS caps{};
  EXPECT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
  const WAVEFORMATEX format = pcmFormat(8000, 1, 16);
  HWAVEOUT waveOut = nullptr;
  EXPECT_EQ(waveOutOpen(&waveOut, 0, &format, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  DWORD volume = 0;
  // Even the device volume, asked with a null handle, has no device here.
  EXPECT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_BADDEVICEID);
  // waveOut was never set, so reset sees a null handle.
  EXPECT_EQ(waveOutReset(waveOut), MMSYSERR_INVALHANDLE);
  wince::waitForAudioCallbacks();
  // Puts the null backend back for what runs afterwards.
  ASSERT_TRUE(wince::selectAudioBackend(wince::AudioChoice::null));
}

}  // namespace

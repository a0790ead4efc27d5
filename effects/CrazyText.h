#pragma once

#include "engine/GameTime.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tav
{

/// A title line that builds itself up letter by letter and later breaks apart again: asked once
/// per frame, it answers the string to show at that moment of the scene clock.
class CrazyText
{
public:
    /// Character classes: only letters and digits are hidden and scrambled.
    enum CharClass
    {
        CharClass_Other = 0,
        CharClass_Upper = 1,
        CharClass_Lower = 2,
        CharClass_Digit = 3,
    };

    /// Seconds a character flickers before it settles (or vanishes); also the largest spread.
    static constexpr double FLICKER_TIME = 1.5;
    /// A flickering character is re-rolled at most this often (seconds of the clock).
    static constexpr double CHANGE_INTERVAL = 0.1;

    /// The phases run: empty until start, appear until start + 3, whole text until end,
    /// vanish until end + 3, empty afterwards.
    CrazyText(const std::string& text, double start, double end);
    /// The same with a fixed seed instead of the random device (tests).
    CrazyText(const std::string& text, double start, double end, uint32_t seed);

    /// The string to show at the clock's elapsed time. Updates the flicker state, so it is meant
    /// to be called once per frame with a rising clock.
    std::string GetText(const GameTime& gameTime);

    /// The class of one byte: 'A'-'Z', 'a'-'z', '0'-'9', or other (bytes of 0x80 and above too).
    static CharClass Classify(unsigned char c);

    const std::string& GetTrueText() const { return m_text; }
    double GetAppearTime(size_t i) const { return m_appearTimes[i]; }
    double GetVanishTime(size_t i) const { return m_vanishTimes[i]; }

private:
    /// One spread value in [0, 1.5) from a single 32-bit draw.
    double DrawSpread();
    /// A random character of the class of character i.
    char RandomCharacter(size_t i);
    /// Rolls character i anew when its last roll is older than the change interval.
    void Flicker(size_t i, double t);

    std::string m_text;
    std::string m_display;
    double m_start;
    double m_end;
    double m_startDone;
    double m_endDone;
    std::vector<double> m_appearTimes;
    std::vector<double> m_vanishTimes;
    std::vector<double> m_lastChangeTimes;
    std::vector<int> m_classes;
    std::mt19937 m_generator;
    std::uniform_int_distribution<int> m_letterPick{0, 25};
    std::uniform_int_distribution<int> m_digitPick{0, 9};
};

} // namespace tav

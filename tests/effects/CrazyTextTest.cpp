/*
 * Checks a text line that flickers in after a start time and flickers out after an end time, by
 * asking for its text at chosen moments. The phases meet at start, start + 3, end and end + 3, and
 * each letter or digit has its own appear and vanish time inside them. Because those times are
 * spread, the tests read them back from the object and check rules that hold for any spread. The
 * character class decides who takes part: letters and digits flicker within their class, the rest
 * stand still.
 */
#include "effects/CrazyText.h"

#include <gtest/gtest.h>

#include <string>

namespace tav
{
namespace
{

// Both times get the same value, so a frame made here spans no time and only the absolute moment
// counts.
GameTime At(double t)
{
    GameTime time;
    time.elapsed = t;
    time.previousElapsed = t;
    return time;
}

bool SameClass(char a, char b)
{
    // The casts matter where char is signed: a byte such as 0x80 would otherwise reach Classify
    // through a negative value.
    return CrazyText::Classify(static_cast<unsigned char>(a)) == CrazyText::Classify(static_cast<unsigned char>(b));
}

TEST(CrazyTextTest, ClassifiesLettersDigitsAndEverythingElse)
{
    struct Case
    {
        unsigned char c;
        CrazyText::CharClass expected;
    };
    // '@' and '[' are the ASCII neighbours of 'A' and 'Z', so they catch a range check that is off
    // by one. Bytes from 0x80 up count as Other, even where a Latin-1 reading would make them
    // letters.
    const Case cases[] = {
        {'A', CrazyText::CharClass_Upper},  {'Z', CrazyText::CharClass_Upper},  {'a', CrazyText::CharClass_Lower},
        {'z', CrazyText::CharClass_Lower},  {'0', CrazyText::CharClass_Digit},  {'9', CrazyText::CharClass_Digit},
        {' ', CrazyText::CharClass_Other},  {'.', CrazyText::CharClass_Other},  {'@', CrazyText::CharClass_Other},
        {'[', CrazyText::CharClass_Other},  {0x80, CrazyText::CharClass_Other}, {0xDC, CrazyText::CharClass_Other},
        {0xFC, CrazyText::CharClass_Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrazyText::Classify(c.c), c.expected) << "byte " << int(c.c);
}

TEST(CrazyTextTest, PhasesAreEmptyWholeAndEmpty)
{
    const std::string texts[] = {"Institute of Light 2013", "--- :: ---", "M\xFCnchen \x80 5", ""};
    for (const std::string& text : texts)
    {
        // With start 10 and end 20 the text is whole after 13 up to 20, and gone after 23.
        CrazyText crazy(text, 10.0, 20.0);
        EXPECT_EQ(crazy.GetText(At(0.0)), "") << text;
        EXPECT_EQ(crazy.GetText(At(10.0)), "") << text;
        // Exactly the text between start + 3 and end, whatever happened before.
        for (double t = 13.01; t <= 20.0; t += 0.37)
            EXPECT_EQ(crazy.GetText(At(t)), text) << text << " at " << t;
        // The sweep steps from 19.67 to beyond 20, so the end moment, which still shows the whole
        // text, needs its own check.
        EXPECT_EQ(crazy.GetText(At(20.0)), text) << text;
        EXPECT_EQ(crazy.GetText(At(23.0001)), "") << text;
        EXPECT_EQ(crazy.GetText(At(40.0)), "") << text;
    }
}

TEST(CrazyTextTest, JustAfterStartOnlyOtherCharactersShow)
{
    const std::string text = "Ab 1, cd!";
    CrazyText crazy(text, 5.0, 30.0);
    // The start moment itself still gives an empty string, so the smallest useful step past it
    // enters the appear phase.
    double t = 5.0 + 1e-9;
    std::string shown = crazy.GetText(At(t));
    ASSERT_EQ(shown.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A letter or digit whose appear time has already come by t is left unchecked, since it
        // may show a flicker character.
        if (CrazyText::Classify(static_cast<unsigned char>(text[i])) == CrazyText::CharClass_Other)
        {
            EXPECT_EQ(shown[i], text[i]) << i;
        }
        else if (t < crazy.GetAppearTime(i))
        {
            EXPECT_EQ(shown[i], ' ') << i;
        }
    }
}

TEST(CrazyTextTest, LineWithoutLettersOrDigitsShowsUnchangedUntilEndPlusThree)
{
    // The two high bytes are class Other too, so nothing in this line takes part in the flicker
    // and it stays whole until 4 + 3 = 7.
    const std::string text = "-- * -- \xE4\xC4";
    CrazyText crazy(text, 1.0, 4.0);
    for (double t = 1.001; t <= 7.0; t += 0.05)
        EXPECT_EQ(crazy.GetText(At(t)), text) << t;
}

TEST(CrazyTextTest, EveryCharacterStaysInItsClassOverADenseSweep)
{
    const std::string text = "HELLO world 0123 ABC-xyz 987 \x80\xD6.";
    const double start = 2.0;
    const double end = 6.0;
    CrazyText crazy(text, start, end);

    size_t scrambled = 0;
    // Steps of 0.004 up to 9.5 cover every phase, including the empty stretches before 2 and after
    // 9.
    for (double t = 0.0; t <= end + 3.5; t += 0.004)
    {
        std::string shown = crazy.GetText(At(t));
        if (t <= start || t > end + 3.0)
        {
            EXPECT_EQ(shown, "") << t;
            continue;
        }
        ASSERT_EQ(shown.size(), text.size()) << t;
        // Appearing covers 2 to 5 and vanishing 6 to 9. Between them neither flag is set, and only
        // the class check below applies.
        bool appearing = t <= start + 3.0 && t <= end;
        bool vanishing = t > end;
        for (size_t i = 0; i < text.size(); ++i)
        {
            char truth = text[i];
            char c = shown[i];
            if (CrazyText::Classify(static_cast<unsigned char>(truth)) == CrazyText::CharClass_Other)
            {
                EXPECT_EQ(c, truth) << "t " << t << " index " << i;
                continue;
            }
            EXPECT_TRUE(c == ' ' || SameClass(c, truth)) << "t " << t << " index " << i << " shows " << c;
            if (appearing && t < crazy.GetAppearTime(i))
            {
                EXPECT_EQ(c, ' ') << t << " " << i;
            }
            // Once FLICKER_TIME has passed since its appear time, a character has settled on its
            // true value for good.
            if (appearing && t - crazy.GetAppearTime(i) > CrazyText::FLICKER_TIME)
            {
                EXPECT_EQ(c, truth) << t << " " << i;
            }
            if (vanishing && t < crazy.GetVanishTime(i))
            {
                EXPECT_EQ(c, truth) << t << " " << i;
            }
            if (vanishing && t - crazy.GetVanishTime(i) > CrazyText::FLICKER_TIME)
            {
                EXPECT_EQ(c, ' ') << t << " " << i;
            }
            // Counting the wrong characters keeps the sweep honest: a text that simply switched on
            // and off would pass each check above.
            if (c != ' ' && c != truth)
                ++scrambled;
        }
    }
    // Letters and digits flicker through other characters of their kind on the way.
    EXPECT_GT(scrambled, 0u);
}

TEST(CrazyTextTest, SpreadTimesLieWithinOnePointFiveOfStartAndEnd)
{
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
    CrazyText crazy(text, 3.0, 9.0);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The ranges are half open: with start 3 and end 9, appear times lie in [3, 4.5) and
        // vanish times in [9, 10.5).
        EXPECT_GE(crazy.GetAppearTime(i), 3.0);
        EXPECT_LT(crazy.GetAppearTime(i), 4.5);
        EXPECT_GE(crazy.GetVanishTime(i), 9.0);
        EXPECT_LT(crazy.GetVanishTime(i), 10.5);
    }
}

TEST(CrazyTextTest, CallsLessThanATenthApartKeepTheirCharacters)
{
    const std::string text = "ABCDEFGHIJKLMNOP";
    CrazyText crazy(text, 0.0, 100.0);
    // At start + 1.5 every letter has appeared; a letter that settles before the last call
    // (appear time below 0.099) is left out.
    const double times[] = {1.5, 1.5 + 0.05, 1.5 + 0.099};
    std::string shown[3];
    for (int k = 0; k < 3; ++k)
        shown[k] = crazy.GetText(At(times[k]));
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Appear times lie below 1.5 here, so at the first call no letter is still a space.
        EXPECT_TRUE(shown[0][i] >= 'A' && shown[0][i] <= 'Z') << shown[0][i];
        if (crazy.GetAppearTime(i) + CrazyText::FLICKER_TIME < times[2])
            continue;
        EXPECT_EQ(shown[0][i], shown[1][i]) << i;
        EXPECT_EQ(shown[0][i], shown[2][i]) << i;
    }
}

TEST(CrazyTextTest, VanishPhaseWinsWhenEndLiesInsideTheAppearPhase)
{
    const std::string text = "abc";
    // The end at 1.0 cuts into the appear phase, which would otherwise run until 3.0.
    CrazyText crazy(text, 0.0, 1.0);
    // t = 2.0 is before start + 3 but after end: the vanish rules apply, so a character whose
    // vanish time has not come shows its true value, not a space.
    std::string shown = crazy.GetText(At(1.0 + 1e-9));
    EXPECT_EQ(shown, text);
    EXPECT_EQ(crazy.GetText(At(4.0 + 1e-6)), "");
}

} // namespace
} // namespace tav

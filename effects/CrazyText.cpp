/*
 * Computes the string of a title that appears character by character, stands whole and later
 * breaks up. The constructor draws an appear and a vanish moment for each character; GetText picks
 * the phase from the clock and then settles, blanks or scrambles each character by its own moment.
 * The scrambled characters live in m_display from one call to the next, so the clock is expected
 * to rise.
 */
#include "effects/CrazyText.h"

namespace tav
{

namespace
{
// Length of the appear and the vanish phase.
constexpr double PHASE_TIME = 3.0;
// One more than the generator's largest output, so the quotient in DrawSpread stays below 1.
constexpr double TWO_POW_32 = 4294967296.0;
} // namespace

CrazyText::CrazyText(const std::string& text, double start, double end)
    : CrazyText(text, start, end, std::random_device{}())
{
}

CrazyText::CrazyText(const std::string& text, double start, double end, uint32_t seed)
    : m_text(text), m_display(text), m_start(start), m_end(end), m_startDone(start + PHASE_TIME),
      m_endDone(end + PHASE_TIME)
{
    m_generator.seed(seed);

    size_t n = m_text.size();
    m_appearTimes.resize(n);
    m_vanishTimes.resize(n);
    m_lastChangeTimes.assign(n, 0.0);
    m_classes.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        m_classes[i] = Classify(static_cast<unsigned char>(m_text[i]));
        if (m_classes[i] != CharClass_Other)
            m_display[i] = ' ';
        // The spread is below 1.5 and the flicker lasts 1.5, so each character has settled by
        // start + 3, where GetText switches to the whole text without a jump.
        m_appearTimes[i] = start + DrawSpread();
        m_vanishTimes[i] = end + DrawSpread();
    }
}

CrazyText::CharClass CrazyText::Classify(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return CharClass_Upper;
    if (c >= 'a' && c <= 'z')
        return CharClass_Lower;
    if (c >= '0' && c <= '9')
        return CharClass_Digit;
    return CharClass_Other;
}

double CrazyText::DrawSpread()
{
    // A draw of 2147483648 gives 1.5 * 0.5 = 0.75 seconds.
    return FLICKER_TIME * static_cast<double>(m_generator()) / TWO_POW_32;
}

char CrazyText::RandomCharacter(size_t i)
{
    switch (m_classes[i])
    {
    case CharClass_Upper: return static_cast<char>('A' + m_letterPick(m_generator));
    case CharClass_Lower: return static_cast<char>('a' + m_letterPick(m_generator));
    case CharClass_Digit: return static_cast<char>('0' + m_digitPick(m_generator));
    default: return m_text[i];
    }
}

void CrazyText::Flicker(size_t i, double t)
{
    // The last change starts at 0, so a character first flickering at t = 10 is rolled at once; a
    // call at 10.05 keeps it and one at 10.11 rolls again.
    if (t - m_lastChangeTimes[i] > CHANGE_INTERVAL)
    {
        m_display[i] = RandomCharacter(i);
        m_lastChangeTimes[i] = t;
    }
}

std::string CrazyText::GetText(const GameTime& gameTime)
{
    double t = gameTime.elapsed;
    size_t n = m_text.size();

    if (t > m_endDone)
        return std::string();

    // The vanish phase is tested first, so it wins when end lies inside the appear phase.
    if (t > m_end)
    {
        // With end 20 and a vanish moment of 20.6, a letter stays true until 20.6, flickers until
        // about 22.1 and is then blank. Spaces and punctuation stay until the whole line goes
        // after end + 3.
        for (size_t i = 0; i < n; ++i)
        {
            if (m_classes[i] == CharClass_Other || t < m_vanishTimes[i])
                m_display[i] = m_text[i];
            else if (t - m_vanishTimes[i] > FLICKER_TIME)
                m_display[i] = ' ';
            else
                Flicker(i, t);
        }
        return m_display;
    }

    if (t > m_startDone)
        return m_text;

    if (t <= m_start)
        return std::string();

    for (size_t i = 0; i < n; ++i)
    {
        if (m_classes[i] == CharClass_Other)
            m_display[i] = m_text[i];
        else if (t < m_appearTimes[i])
            m_display[i] = ' ';
        else if (t - m_appearTimes[i] > FLICKER_TIME)
            m_display[i] = m_text[i];
        else
            Flicker(i, t);
    }
    return m_display;
}

} // namespace tav

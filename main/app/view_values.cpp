/*
 * Maps each tone of the window's rules to its namesake for the views; a value outside the
 * enumerators becomes plain Text.
 */
#include "app/view_values.h"

namespace kelvane {

tones::Tone toTone(Tone tone)
{
    switch (tone) {
    case Tone::Text:
        return tones::Tone::Text;
    case Tone::Dim:
        return tones::Tone::Dim;
    case Tone::Gold:
        return tones::Tone::Gold;
    case Tone::Green:
        return tones::Tone::Green;
    case Tone::Amber:
        return tones::Tone::Amber;
    }
    return tones::Tone::Text;
}

} // namespace kelvane

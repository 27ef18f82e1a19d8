#pragma once
// The character set the user's locale stores text in: the system layer
// tells it, the text files are written in it.

namespace mv {

enum class Charset { Utf8, Latin1, Ascii };

}  // namespace mv

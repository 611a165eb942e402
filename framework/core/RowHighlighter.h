#pragma once
// The browse grid of a form set that shows its show criteria ("HLT"): the rows for
// which the criteria hold are drawn bold.

namespace framework {

class RowHighlighter {
public:
    virtual ~RowHighlighter() = default;
    virtual void sethighlight() = 0;
};

} // namespace framework

#pragma once
// Calls of hook methods: an error raised inside a hook is swallowed and the step
// counts as if the hook had given its default answer.

#include <exception>
#include <utility>

namespace framework {

class HookCall {
public:
    template <class F>
    static bool ask(F&& hook, bool dflt = true)
    {
        try {
            return std::forward<F>(hook)();
        } catch (const std::exception&) {
        } catch (...) {
        }
        return dflt;
    }

    template <class F>
    static void run(F&& hook)
    {
        try {
            std::forward<F>(hook)();
        } catch (const std::exception&) {
        } catch (...) {
        }
    }
};

} // namespace framework

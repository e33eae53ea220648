// Work shared by the calling thread and one more, for work that takes its
// items from a shared counter, so that the order in which the two finish
// cannot change what it makes: the machines this runs on have two cores.
// What the other thread throws is thrown again here once both are done;
// without a second thread to be had the calling one does all the work.
#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace morvalen {

template <typename Work>
void OnTwoThreads(const Work& work) {
    std::exception_ptr failure;
    {
        std::jthread helper;
        try {
            helper = std::jthread([&] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: this one does it all, only slower.
        }
        work();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace morvalen

// What one picture of a batch has to say, held back until its turn: lines
// written to its stdout and stderr streams are kept in the order they were
// written and passed on to the real streams at once, so that pictures
// converted at the same time still print one after another.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace morvalen {

class PictureMessages {
public:
    PictureMessages();
    PictureMessages(const PictureMessages&) = delete;
    PictureMessages& operator=(const PictureMessages&) = delete;

    std::ostream& Out() { return out_; }
    std::ostream& Err() { return err_; }

    bool Empty() const { return chunks_.empty(); }
    // Writes everything to out and err in the order it was written here.
    void WriteTo(std::ostream& out, std::ostream& err) const;

private:
    enum class Target { Out, Err };

    // Appends what its stream is given to the messages, marked with its target.
    class Collector final : public std::streambuf {
    public:
        Collector(PictureMessages& messages, Target target) : messages_(messages), target_(target) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;

    private:
        PictureMessages& messages_;
        Target target_;
    };

    struct Chunk {
        Target target;
        std::string text;
    };

    void Append(Target target, const char* text, std::size_t count);

    std::vector<Chunk> chunks_;
    Collector outCollector_;
    Collector errCollector_;
    std::ostream out_;
    std::ostream err_;
};

}  // namespace morvalen

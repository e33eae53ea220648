#include "cli/picture_messages.h"

namespace morvalen {

PictureMessages::PictureMessages()
    : outCollector_(*this, Target::Out), errCollector_(*this, Target::Err), out_(&outCollector_), err_(&errCollector_) {}

void PictureMessages::Append(Target target, const char* text, std::size_t count) {
    if (chunks_.empty() || chunks_.back().target != target) chunks_.push_back({target, {}});
    chunks_.back().text.append(text, count);
}

PictureMessages::Collector::int_type PictureMessages::Collector::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    messages_.Append(target_, &ch, 1);
    return c;
}

std::streamsize PictureMessages::Collector::xsputn(const char* text, std::streamsize count) {
    messages_.Append(target_, text, static_cast<std::size_t>(count));
    return count;
}

void PictureMessages::WriteTo(std::ostream& out, std::ostream& err) const {
    for (const Chunk& chunk : chunks_) {
        std::ostream& stream = chunk.target == Target::Out ? out : err;
        stream << chunk.text << std::flush;
    }
}

}  // namespace morvalen

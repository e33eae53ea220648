// Which C64s a saved program file runs on.
#pragma once

namespace morvalen {

// Pal: the viewer every program file has carried, loaded to $0800 and timed
// for PAL's 63 cycles a raster line. Any: a viewer loaded to $0801 that finds
// out at start-up whether it runs on a PAL, PAL-N or NTSC VIC-II and times its
// sprite bands for it.
enum class ViewerMachine { Pal, Any };

}  // namespace morvalen

// The microphone's audio-worklet module, bundled as the interface bundles
// it, for the microphone page to load ("/mic-tap.js"); no page runs it.
import "../../ui/listen/mic-tap.worklet";

// The microphone's audio-worklet module: registers "marrowlace-mic-tap".
// Bundled on its own (the service takes its address), it runs in the
// page's audio rendering scope, not in a worker.
import { registerMicTap, type WorkletScope } from "./mic-tap";

registerMicTap(globalThis as unknown as WorkletScope);

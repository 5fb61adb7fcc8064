// The offline recogniser: answers the listening protocol with the library
// made from the code bytes it is sent.
import { instantiateFromModule, serveRecogniser, type RecogniserPort } from "../listen/worker-side";

serveRecogniser(self as unknown as RecogniserPort, instantiateFromModule);

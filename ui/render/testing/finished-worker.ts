// A worker that draws the finished-look determinism tiles and answers their digests.
import { tileDigests } from "./finished-determinism";

self.onmessage = async (event: MessageEvent<string>) => {
  self.postMessage(await tileDigests(event.data));
};

// The finished-look picture worker: draws one whole piece per message, and
// encodes its PNG file when asked, so a large chart's picture takes its
// seconds away from the interface thread.
import { deflateBytes } from "../document/archive/index";
import { answerFinishedPictureFile, type FinishedPictureRequest } from "../print/finished-look/protocol";
import { encodePng } from "../seller/png/index";

declare const self: DedicatedWorkerGlobalScope;

const png = (picture: Parameters<typeof encodePng>[0]) =>
  encodePng(picture, { deflate: (data) => deflateBytes(data, "zlib") });

self.onmessage = async (event: MessageEvent<FinishedPictureRequest>) => {
  const reply = await answerFinishedPictureFile(event.data, png);
  self.postMessage(reply, reply.ok ? [reply.data.buffer, ...(reply.png ? [reply.png.buffer] : [])] : []);
};

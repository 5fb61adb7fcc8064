// The shop pictures worker: draws each picture of one listing, and encodes
// its file when this engine's offscreen canvas writes the format, so neither
// the preview nor saving holds the interface thread.
import { ShopPictureAnswerer, type ShopWorkerRequest } from "../seller/shop/protocol";

declare const self: DedicatedWorkerGlobalScope;

const answerer = new ShopPictureAnswerer();

self.onmessage = async (event: MessageEvent<ShopWorkerRequest>) => {
  const reply = await answerer.answer(event.data);
  if (!reply) return;
  const transfer = reply.ok ? [reply.picture?.data.buffer, reply.bytes?.buffer].filter((b) => b !== undefined) : [];
  self.postMessage(reply, transfer as Transferable[]);
};

// The serialize worker: writes and reads chart archives away from the
// interface thread, drawing fresh thumbnails with its own copy of the chart
// picture renderer. Each message is one job; the reply carries its id.
import { answerSerializerMessage, type SerializerMessage } from "../document/serializer/protocol";
import { renderChartThumbnail } from "../render/picture/thumbnail";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = async (event: MessageEvent<SerializerMessage>) => {
  const { reply, transfer } = await answerSerializerMessage(event.data, {
    renderThumbnail: (pattern) => renderChartThumbnail(pattern),
  });
  self.postMessage(reply, transfer);
};

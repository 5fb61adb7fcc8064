import type { ObjectsWorker } from "../objects/client";
import { answerObjectRequest, type ObjectReply, type ObjectRequest } from "../objects/protocol";

/** An objects worker that keeps what it is sent and answers on demand with the real rasterizer. */
export class FakeObjectsWorker implements ObjectsWorker {
  onmessage: ((event: MessageEvent<ObjectReply>) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  readonly sent: ObjectRequest[] = [];
  ended = false;
  postMessage(message: ObjectRequest): void {
    this.sent.push(structuredClone(message));
  }
  terminate(): void {
    this.ended = true;
  }
  answer(index: number): void {
    this.onmessage?.({ data: answerObjectRequest(this.sent[index]!).reply } as MessageEvent<ObjectReply>);
  }
}

// A stand-in for the vision worker in Node: the dispatcher behind a
// worker's message boundary. Messages and replies are structured clones
// (the transfer list detaching the sender's buffers, a value that cannot be
// cloned stopping the worker), the worker says it has loaded on the next
// turn, and it answers each request a turn after it came or, when told to
// wait, only when the test says which one.
import { createVisionDispatcher, type DispatchedRequest } from "../dispatcher";
import { VISION_WORKER_READY, type VisionReply } from "../protocol";
import type { VisionOperationTable } from "../state";
import type { VisionWorker } from "../client";

export interface FakeWorkerOptions {
  readonly operations?: VisionOperationTable;
  /** Requests wait for `answer` (default: answered a turn after they came). */
  readonly waits?: boolean;
  /** The script never loads: the worker fails before saying it has. */
  readonly failsToLoad?: boolean;
}

export class FakeVisionWorker implements VisionWorker {
  onmessage: ((event: MessageEvent<VisionReply>) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  /** The requests as the worker got them. */
  readonly received: DispatchedRequest[] = [];
  terminated = false;
  private readonly dispatcher;

  constructor(private readonly options: FakeWorkerOptions = {}) {
    this.dispatcher = createVisionDispatcher(options.operations);
    setTimeout(() => (options.failsToLoad ? this.crash() : this.post(VISION_WORKER_READY)), 0);
  }

  postMessage(message: DispatchedRequest, transfer: Transferable[] = []): void {
    if (this.terminated) return;
    const copy = structuredClone(message, { transfer });
    if (this.options.failsToLoad) return;
    this.received.push(copy);
    if (!this.options.waits) setTimeout(() => this.answer(copy.rid), 0);
  }

  /** Answers the request of that number now. */
  answer(rid: number): void {
    const request = this.received.find((r) => r.rid === rid);
    if (!request || this.terminated) return;
    this.post(this.dispatcher.handle(request));
  }

  /** Stops as a worker does on an uncaught error. */
  crash(): void {
    if (!this.terminated) this.onerror?.(new Event("error"));
  }

  terminate(): void {
    this.terminated = true;
  }

  private post(reply: VisionReply): void {
    if (this.terminated) return;
    let copy: VisionReply;
    try {
      copy = structuredClone(reply);
    } catch {
      this.crash();
      return;
    }
    this.onmessage?.({ data: copy } as MessageEvent<VisionReply>);
  }
}

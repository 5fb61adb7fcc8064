import { TimeSlices, type TimeSliceOptions } from "../../base/macrotask";
import { ChartImportError } from "../errors";
import { readChartSteps } from "../read/read-chart";
import type { ChartRead } from "../types";
import type { ChartReadMessage, PostReply } from "./protocol";

type ReadMessage = Extract<ChartReadMessage, { kind: "read" }>;

export type ChartReadRunnerOptions = TimeSliceOptions;

/** The buffers a read's result owns, each once. */
const resultBuffers = (result: ChartRead): Transferable[] => [
  ...new Set([result.cells.buffer, result.confidence.buffer, result.grid.mesh.buffer]),
];

/**
 * Runs chart reads one after another in time slices: between slices the
 * thread handles its messages, so a "cancel" reaches the read it names
 * while that read runs, and the read ends with "cancelled" at its next
 * cancellation point. A read whose cancel came before it started ends
 * without running. Each read answers once, with "result" or "error".
 */
export class ChartReadRunner {
  private readonly queue: ReadMessage[] = [];
  private running: number | null = null;
  /** Cancels of reads that have not ended yet; an id leaves when its read ends. */
  private readonly cancelled = new Set<number>();
  private pumping = false;
  private readonly slices: TimeSlices;

  constructor(
    private readonly post: PostReply,
    options: ChartReadRunnerOptions = {},
  ) {
    this.slices = new TimeSlices(options);
  }

  /** Cancels that wait for their read to end: none once every read has ended. */
  get waitingCancels(): number {
    return this.cancelled.size;
  }

  handle(message: ChartReadMessage): void {
    if (message.kind === "cancel") {
      // A cancel for a read that already ended (or never came) has nothing to stop.
      if (this.running === message.id || this.queue.some((r) => r.id === message.id)) this.cancelled.add(message.id);
      return;
    }
    this.queue.push(message);
    void this.pump();
  }

  private async pump(): Promise<void> {
    if (this.pumping) return;
    this.pumping = true;
    try {
      for (let next = this.queue.shift(); next; next = this.queue.shift()) await this.run(next);
    } finally {
      this.pumping = false;
    }
  }

  private async run(request: ReadMessage): Promise<void> {
    const { id } = request;
    this.running = id;
    try {
      // Messages sent along with this read (its own cancel) are seen before any work.
      await this.slices.yieldToEvents();
      const steps = readChartSteps(
        { width: request.width, height: request.height, data: request.rgba },
        {
          ...request.options,
          shouldCancel: () => this.cancelled.has(id),
          onProgress: (stage, fraction) => this.post({ kind: "progress", id, stage, fraction }, []),
        },
      );
      if (this.cancelled.has(id)) throw new ChartImportError("cancelled", "cancelled");
      this.slices.begin();
      for (let step = steps.next(); ; step = steps.next()) {
        if (step.done) {
          this.post({ kind: "result", id, result: step.value }, resultBuffers(step.value));
          return;
        }
        await this.slices.pause();
      }
    } catch (error) {
      this.post(
        error instanceof ChartImportError
          ? { kind: "error", id, errorKind: error.kind, message: error.message }
          : {
              kind: "error",
              id,
              errorKind: "unexpected",
              message: error instanceof Error ? error.message : String(error),
            },
        [],
      );
    } finally {
      this.running = null;
      this.cancelled.delete(id);
    }
  }
}

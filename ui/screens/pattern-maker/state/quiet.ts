// The input the checks follow: at once, or, while typing goes on where it
// asks for it (the lounge pants' measurements), once typing has paused.
import type { GarmentInput } from "../../../garments";

/** The pause after the last change before a settling input is checked. */
export const QUIET_MS = 150;

export class SettlingInput {
  private settled: GarmentInput;
  private waiting: ReturnType<typeof setTimeout> | null = null;

  constructor(
    input: GarmentInput,
    private readonly onSettle: () => void,
  ) {
    this.settled = input;
  }

  /** The input to check now. */
  get input(): GarmentInput {
    return this.settled;
  }

  /** A change is waiting for the pause. */
  get pending(): boolean {
    return this.waiting !== null;
  }

  /** The input as it now is: followed at once, or after the pause when `quiet`. */
  follow(input: GarmentInput, quiet: boolean): void {
    if (this.waiting !== null) clearTimeout(this.waiting);
    this.waiting = null;
    if (!quiet) {
      this.settled = input;
      return;
    }
    this.waiting = setTimeout(() => {
      this.waiting = null;
      this.settled = input;
      this.onSettle();
    }, QUIET_MS);
  }

  dispose(): void {
    if (this.waiting !== null) clearTimeout(this.waiting);
    this.waiting = null;
  }
}

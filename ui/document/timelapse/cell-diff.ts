import { countRuns, type JournalCellChange } from "./journal";

/**
 * Brings replay cells to the chart's and keeps what changed in typed arrays,
 * so that a change of millions of cells (stored as a snapshot in the end)
 * costs no pair objects. It also follows the number of runs of the replay
 * cells, which equals the chart's after a comparison: the estimate of a
 * whole step needs it and counting it afresh would visit every cell.
 */
export class CellDiff {
  private indices = new Uint32Array(256);
  private keys = new Uint16Array(256);
  count = 0;
  /** Runs of equal consecutive replay cells. */
  runs = 0;

  /** After the replay's cells were replaced. */
  recount(replay: Uint16Array): void {
    this.runs = countRuns(replay);
  }

  begin(): void {
    this.count = 0;
  }

  /** Replay cells [from, to) become the chart's keys passed through `lut`; `refs` follows. */
  span(chart: Uint16Array, replay: Uint16Array, lut: Uint16Array, refs: Uint32Array, from: number, to: number): void {
    const last = replay.length - 1;
    for (let i = from; i < to; i++) {
      const key = lut[chart[i]];
      const old = replay[i];
      if (key === old) continue;
      if (i > 0) this.runs += (replay[i - 1] !== key ? 1 : 0) - (replay[i - 1] !== old ? 1 : 0);
      if (i < last) this.runs += (replay[i + 1] !== key ? 1 : 0) - (replay[i + 1] !== old ? 1 : 0);
      replay[i] = key;
      refs[old]--;
      refs[key]++;
      this.push(i, key);
    }
  }

  /** The changes as [index, key] pairs, in the order found. */
  pairs(): JournalCellChange[] {
    const out: JournalCellChange[] = new Array(this.count);
    for (let k = 0; k < this.count; k++) out[k] = [this.indices[k], this.keys[k]];
    return out;
  }

  private push(index: number, key: number): void {
    if (this.count === this.indices.length) {
      const indices = new Uint32Array(this.count * 2);
      const keys = new Uint16Array(this.count * 2);
      indices.set(this.indices);
      keys.set(this.keys);
      this.indices = indices;
      this.keys = keys;
    }
    this.indices[this.count] = index;
    this.keys[this.count] = key;
    this.count++;
  }
}

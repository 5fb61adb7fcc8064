import { ExternalStore } from "../../base/stores/external-store";

export interface Diagnostics {
  /** Every path the program was asked to open in this run, first-seen order, no duplicates. */
  readonly openedFiles: readonly string[];
  readonly lastLink: string | null;
}

/** What the About dialog and problem reports tell about this run's open requests. */
export class DiagnosticsStore extends ExternalStore<Diagnostics> {
  constructor() {
    super({ openedFiles: [], lastLink: null });
  }

  addFiles(paths: readonly string[]): void {
    const current = this.getSnapshot();
    const known = new Set(current.openedFiles);
    const added: string[] = [];
    for (const path of paths) {
      if (known.has(path)) continue;
      known.add(path);
      added.push(path);
    }
    if (added.length === 0) return;
    this.setState({ ...current, openedFiles: [...current.openedFiles, ...added] });
  }

  setLink(url: string): void {
    this.setState({ ...this.getSnapshot(), lastLink: url });
  }
}

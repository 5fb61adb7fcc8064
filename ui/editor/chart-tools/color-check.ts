/**
 * The editor's colour-check state: whether the panel is open, the last
 * result, the pair marked on the chart, and the actions on a pair (show it
 * through the lens where it is hardest, accept it, check it again). The
 * colour-vision lens itself lives in the view state, so the view commands
 * and the banner share it.
 */
import {
  colorPairKey,
  compositeCommand,
  isBeadOrDrillCraft,
  dismissColorPair,
  dismissedPairs,
  liveDismissedPairs,
  restoreColorPair,
  updatePaletteEntry,
  type PaletteKey,
} from "../../document";
import {
  colorCheckRequestOf,
  createColorChecker,
  normalizeColorCheckSettings,
  pairContactMask,
  worstLens,
  type ColorCheckPair,
  type ColorCheckResult,
  type ColorChecker,
} from "../../chart-tools";
import type { EditorCore } from "../core/core";
import { StateStore } from "../core/state-store";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import { PANEL_RESET } from "../tools/tools";
import { printSettingsFor } from "../../print";
import { hiddenLineIds, libraryWithout, type YarnCatalog, type YarnLibrary } from "../../document/yarn-library";
import { openColor } from "../tools/colors";
import { pickPairSymbols } from "./pair-symbols";

export interface ColorCheckState {
  readonly open: boolean;
  readonly result: ColorCheckResult | null;
  /** A check runs in the worker. */
  readonly busy: boolean;
  /** Pair key of the pair marked on the chart. */
  readonly showing: number | null;
  /** The panel lists every pair, not the first five. */
  readonly more: boolean;
  readonly dismissedOpen: boolean;
  /** The colour being changed from a pair, and the pair's other colour. */
  readonly change: { readonly key: number; readonly partner: number } | null;
}

const CLOSED: ColorCheckState = {
  open: false,
  result: null,
  busy: false,
  showing: null,
  more: false,
  dismissedOpen: false,
  change: null,
};

export class ColorCheckController {
  readonly store = new StateStore<ColorCheckState>(CLOSED);
  private readonly checker: ColorChecker;
  private lastKey = "";
  private offColorPanel: (() => void) | null = null;

  constructor(
    private readonly core: EditorCore,
    checker: ColorChecker = createColorChecker(),
    private readonly closeOthers: () => void = () => undefined,
    /** The yarn lines the colour panel's shade suggestions come from, less those the application hides. */
    private readonly catalog: Pick<YarnCatalog, "libraryWithout"> = { libraryWithout },
  ) {
    this.checker = checker;
  }

  /** The yarn library without the lines the application's yarn-library settings hide; the same object while they stay the same. */
  get library(): YarnLibrary {
    return this.catalog.libraryWithout(hiddenLineIds(this.core.props.yarnLibrary));
  }

  get state(): ColorCheckState {
    return this.store.get();
  }

  openPanel(): void {
    this.closeOthers();
    this.core.store.set(PANEL_RESET);
    this.store.set({ open: true });
    this.refresh();
  }

  closePanel(): void {
    this.hidePair();
    this.store.set({ open: false, more: false, dismissedOpen: false, change: null });
  }

  /**
   * Opens the colour to change in the colour panel (at its shade picker when
   * it is a linked yarn shade), where the verdict and shade suggestions
   * follow it. The change ends as soon as the colour panel shows any other
   * colour, or none.
   */
  startChange(pair: ColorCheckPair): void {
    const core = this.core;
    const entry = core.entry(pair.change);
    if (!entry) return;
    this.offColorPanel ??= core.store.subscribe((ui) => {
      const change = this.state.change;
      if (change && ui.colorOpenKey !== change.key) this.store.set({ change: null });
    });
    this.store.set({ change: { key: pair.change, partner: pair.change === pair.a ? pair.b : pair.a } });
    openColor(core, pair.change);
    if (this.isLibraryShade(pair.change)) core.store.set({ shadePickFor: pair.change });
  }

  /** A yarn craft's colour that names a line of the yarn library, which has shades to match. */
  isLibraryShade(key: number): boolean {
    const craft = this.core.pattern.craft;
    if (craft === "crossStitch" || isBeadOrDrillCraft(craft)) return false;
    const lineId = this.core.entry(key)?.yarn?.lineId;
    if (lineId === undefined) return false;
    return this.library.findLine(lineId) !== undefined && this.library.lines.some((line) => line.matchable.length > 0);
  }

  /** Checks again when the chart or the settings changed since the last check. */
  refresh(): void {
    const settings = normalizeColorCheckSettings(this.core.props.colorCheck);
    const key = `${this.core.doc.revision}:${settings.minDeltaE}:${settings.minSharedEdges}`;
    if (key === this.lastKey) return;
    this.lastKey = key;
    const answered = this.checker.request(colorCheckRequestOf(this.core.pattern, settings), ({ result }) => {
      this.store.set({ result, busy: false });
      this.refreshShowing();
    });
    if (!answered) this.store.set({ busy: true });
  }

  invalidate(): void {
    this.lastKey = "";
  }

  /** Marks the pair on the chart through the lens where it is hardest; showing it again hides it. */
  showPair(pair: ColorCheckPair): void {
    const key = colorPairKey(pair.a, pair.b);
    if (this.state.showing === key) {
      this.hidePair();
      return;
    }
    this.store.set({ showing: key });
    this.core.store.set({ lens: worstLens(pair) });
    this.mark(pair, true);
  }

  hidePair(): void {
    if (this.state.showing === null) return;
    this.store.set({ showing: null });
    this.core.renderer?.setReview(null);
    this.core.markViewDirty();
  }

  /** A selection on the chart hides the marked pair. */
  selectionChanged(): void {
    if (this.core.doc.selection) this.hidePair();
  }

  dismiss(pair: ColorCheckPair): boolean {
    if (this.state.showing === colorPairKey(pair.a, pair.b)) this.hidePair();
    const t = this.core.t;
    const done = performCommand(
      this.core,
      dismissColorPair(pair.a, pair.b, t("colorCheck.history.fine")),
      t("colorCheck.history.fine"),
    );
    if (done)
      undoToast(
        this.core,
        t("colorCheck.toast.dismissed", { a: this.core.colorName(pair.a), b: this.core.colorName(pair.b) }),
      );
    return done;
  }

  restore(a: number, b: number): boolean {
    const t = this.core.t;
    return performCommand(
      this.core,
      restoreColorPair(a, b, t("colorCheck.history.checkAgain")),
      t("colorCheck.history.checkAgain"),
    );
  }

  /** Whether the chart prints its symbols: a print mode other than blocks alone, or a black-and-white sheet. */
  printsWithSymbols(): boolean {
    // The mode and the sheet do not follow the locale, whose defaults are only paper and units.
    const settings = printSettingsFor(this.core.doc, "en-US");
    return settings.mode !== "blocks" || settings.bwSheet;
  }

  /** Gives both colours of a pair new symbols that tell them apart on paper, as one undo step; false when none are free. */
  changeSymbols(pair: ColorCheckPair): boolean {
    const core = this.core;
    const t = core.t;
    const picked = pickPairSymbols(core.pattern.palette, pair.a, pair.b);
    if (!picked) {
      showToast(core, t("colorCheck.toast.noSymbols"));
      return false;
    }
    const label = t("colorCheck.history.symbols");
    const parts = [
      updatePaletteEntry(pair.a as PaletteKey, { symbolId: picked.a }),
      updatePaletteEntry(pair.b as PaletteKey, { symbolId: picked.b }),
    ];
    const done = performCommand(core, compositeCommand("changeSymbols", label, parts), label);
    if (done) undoToast(core, t("colorCheck.toast.symbols", { a: core.colorName(pair.a), b: core.colorName(pair.b) }));
    return done;
  }

  /** The dismissed pairs still in force (both colours as they were when dismissed). */
  activeDismissals(): { a: number; b: number }[] {
    const live = liveDismissedPairs(this.core.pattern);
    return dismissedPairs(this.core.pattern)
      .filter((p) => live.has(colorPairKey(p.a, p.b)))
      .map(({ a, b }) => ({ a, b }));
  }

  dispose(): void {
    this.offColorPanel?.();
    this.offColorPanel = null;
    this.checker.dispose();
  }

  /** After a new result: marks the shown pair again, or hides it when the result no longer holds it. */
  private refreshShowing(): void {
    const showing = this.state.showing;
    if (showing === null) return;
    const pair = this.state.result?.pairs.find((p) => colorPairKey(p.a, p.b) === showing);
    if (pair) this.mark(pair, false);
    else this.hidePair();
  }

  private mark(pair: ColorCheckPair, zoom: boolean): void {
    const { grid, cells } = this.core.pattern;
    const contact = pairContactMask({ cols: grid.cols, rows: grid.rows, cells }, pair.a, pair.b, grid.offset);
    const renderer = this.core.renderer;
    if (!renderer) return;
    if (!contact) {
      renderer.setReview(null);
      return;
    }
    const { bounds, mask } = contact;
    const marked: number[] = [];
    for (let r = 0; r < bounds.rows; r++) {
      for (let c = 0; c < bounds.cols; c++)
        if (mask[r * bounds.cols + c]) marked.push((bounds.row + r) * grid.cols + bounds.col + c);
    }
    renderer.setReview({ cells: marked, focus: bounds });
    if (zoom) renderer.zoomToSelection(bounds);
    this.core.markViewDirty();
  }
}

// The core's `objects` feature record: the open border or motif draft, the
// rasterizer it is drawn with, and the library list this editor shows.
import {
  createObjectRasterizer,
  type BorderSpec,
  type LibraryItem,
  type MotifSpec,
  type ObjectDraft,
  type ObjectRasterizer,
} from "../../lettering";
import type { EditorCore } from "../core/core";
import type { LibraryService } from "../host/props";

export type ObjectToolSpec = BorderSpec | MotifSpec;

export interface ObjectsLive {
  /** The border or motif waiting to be placed; null while none is open. */
  draft: ObjectDraft<ObjectToolSpec> | null;
  /** Counts draft requests, so that an answer to an older one (or one after the draft closed) is dropped. */
  ticket: number;
  rasterizer: ObjectRasterizer | null;
  /** The built-in items and the user's, merged; null until the library has loaded. */
  items: readonly LibraryItem[] | null;
  loading: Promise<void> | null;
  unsubscribe: (() => void) | null;
  /** The library kept for this session only, when the application has none to give. */
  session: LibraryService | null;
  /** The font maker was opened while the text tool was chosen, so closing it returns there. */
  labFromText: boolean;
}

declare module "../core/slices" {
  interface FeatureSlice {
    objects?: ObjectsLive;
  }
}

export function objectsOf(core: EditorCore): ObjectsLive {
  core.features.objects ??= {
    draft: null,
    ticket: 0,
    rasterizer: null,
    items: null,
    loading: null,
    unsubscribe: null,
    session: null,
    labFromText: false,
  };
  return core.features.objects;
}

export function objectRasterizer(core: EditorCore): ObjectRasterizer {
  const st = objectsOf(core);
  st.rasterizer ??= createObjectRasterizer();
  return st.rasterizer;
}

/** A library kept in memory for the session: what an editor uses when the application gives none. */
export function sessionLibrary(): LibraryService {
  let items: readonly LibraryItem[] = [];
  const listeners = new Set<() => void>();
  return {
    persistent: false,
    load: async () => items,
    list: () => items,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    async update(change) {
      items = change(items).filter((item) => !item.builtIn);
      for (const listener of [...listeners]) listener();
    },
  };
}

/** The user's library: the application's, else one for this session. */
export function libraryService(core: EditorCore): LibraryService {
  const given = core.props.library;
  if (given) return given;
  const st = objectsOf(core);
  st.session ??= sessionLibrary();
  return st.session;
}

/** Drops the draft's awaited answer, ends the objects worker and the library subscription (the editor is going). */
export function endObjects(core: EditorCore): void {
  const st = core.features.objects;
  if (!st) return;
  st.ticket++;
  st.rasterizer?.dispose();
  st.rasterizer = null;
  st.unsubscribe?.();
  st.unsubscribe = null;
}

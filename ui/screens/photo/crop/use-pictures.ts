// The photo screen's pictures at work: adding one (chosen in the system's
// dialog, or pasted or dropped), removing, arranging and editing them, and
// asking the engine to combine them once the plan has been quiet a moment.
import { useEffect, useMemo, useRef, useState } from "react";
import { ADDED_WORK_SIDE, type Arrangement, type PhotoEngine } from "../../../photo";
import { PhotoDecodeError, pictureErrorText, pictureFileExtensions } from "../../../photo/intake";
import { useCore } from "../../../shell/core";
import { choosePicture, decodePicture, type PictureDialog, type ReadFile } from "../../../shell/intake";
import {
  firstPictures,
  isCombined,
  isStale,
  planOf,
  usedMegapixels,
  withAdded,
  withArrangement,
  withFirstPicture,
  withPictures,
  withRemoved,
  type NewPicture,
  type PicturesState,
  type ScreenPicture,
} from "./pictures";

/** Quiet time after the plan last changed before the engine combines the pictures. */
export const COMPOSE_DEBOUNCE_MS = 150;
/** Long side of an added picture's display copy. */
export const ADDED_DISPLAY_SIDE = 800;

const PICTURE_DIALOG: PictureDialog = { extensions: pictureFileExtensions, filterKey: "shell.tracingPhoto.filter" };

export interface Pictures {
  readonly state: PicturesState;
  readonly combined: boolean;
  readonly stale: boolean;
  /** The combined picture's size and plan key. */
  readonly size: { readonly width: number; readonly height: number };
  readonly key: string;
  /** Opens a picture (the given one, or one chosen in the system's dialog) and adds it. */
  add(file?: ReadFile): void;
  remove(id: number): void;
  arrange(arrangement: Arrangement): void;
  setPictures(pictures: readonly ScreenPicture[]): void;
  select(id: number): void;
}

export function usePictures(
  engine: Pick<PhotoEngine, "addLayer" | "dropLayer" | "compose">,
  first: NewPicture,
): Pictures {
  const core = useCore();
  const [state, setState] = useState(() => firstPictures(first));
  const latest = useRef(state);
  latest.current = state;
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);
  // The source's picture can change under the list (sharpening makes it larger).
  const { width, height, display, displayWidth, displayHeight } = first;
  useEffect(() => {
    setState((s) => withFirstPicture(s, { name: first.name, width, height, display, displayWidth, displayHeight }));
    // The fields stand for the picture.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [width, height, display, displayWidth, displayHeight]);
  const { plan, key } = useMemo(() => planOf(state), [state]);
  const combined = isCombined(state);
  const size = useMemo(() => ({ width: plan.width, height: plan.height }), [plan.width, plan.height]);

  // Combining: a changed plan clears the last failure, and is sent once it has been quiet a moment.
  const asked = useRef(0);
  useEffect(() => {
    if (!combined) return;
    setState((s) => (s.problem ? { ...s, problem: false } : s));
    const timer = setTimeout(() => {
      const request = ++asked.current;
      setState((s) => (s.combinedOnce ? s : { ...s, combinedOnce: true }));
      engine.compose(plan).then(
        ({ analysis }) => {
          if (alive.current && request === asked.current) setState((s) => ({ ...s, composed: { key, analysis } }));
        },
        (error: unknown) => {
          if (!alive.current || request !== asked.current) return;
          core.log.warn("photo.composeFailed", {
            message: (error instanceof Error ? error.message : String(error)).slice(0, 120),
          });
          setState((s) => ({ ...s, problem: true }));
        },
      );
    }, COMPOSE_DEBOUNCE_MS);
    return () => clearTimeout(timer);
    // The key stands for the plan.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [engine, core, combined, key]);

  const adding = useRef(false);
  const add = async (file?: ReadFile) => {
    if (adding.current) return;
    adding.current = true;
    setState((s) => ({ ...s, adding: true }));
    try {
      const read = file ?? (await choosePicture(core, PICTURE_DIALOG));
      if (!read || !alive.current) return;
      const decoded = await decodePicture(read.bytes, read.name, {
        workMaxSide: ADDED_WORK_SIDE,
        displayMaxSide: ADDED_DISPLAY_SIDE,
        into: latest.current.pictures,
      });
      if (!alive.current) return;
      const id = latest.current.nextId;
      const { width, height } = decoded.image;
      await engine.addLayer(id, decoded.image);
      if (!alive.current) return;
      const picture: NewPicture = {
        name: read.name,
        width,
        height,
        display: decoded.display,
        displayWidth: decoded.displayWidth,
        displayHeight: decoded.displayHeight,
      };
      const next = withAdded(latest.current, picture);
      latest.current = next;
      setState(next);
      core.log.info("photo.pictureAdded", { pictures: next.pictures.length, mp: usedMegapixels(next.pictures) });
    } catch (error) {
      if (!alive.current) return;
      core.log.warn("photo.addRefused", { kind: error instanceof PhotoDecodeError ? error.kind : "other" });
      core.overlays.showToast({ message: pictureErrorText(core.t, error, core.platform), kind: "info" });
    } finally {
      adding.current = false;
      if (alive.current) setState((s) => ({ ...s, adding: false }));
    }
  };

  return {
    state,
    combined,
    stale: isStale(state, key),
    size,
    key,
    add: (file) => void add(file),
    remove: (id) => {
      if (latest.current.pictures.length < 2) return;
      engine.dropLayer(id);
      setState((s) => withRemoved(s, id));
    },
    arrange: (arrangement) => setState((s) => withArrangement(s, arrangement)),
    setPictures: (pictures) => setState((s) => withPictures(s, pictures)),
    select: (selectedId) => setState((s) => ({ ...s, selectedId })),
  };
}

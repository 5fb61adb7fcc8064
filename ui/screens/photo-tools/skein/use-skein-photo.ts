// The skein dialog's photo and its reading: one vision client for as long
// as the dialog is open, every request numbered, and only the newest
// request's answer used.
import { useEffect, useRef, useState } from "react";
import type { Rgb } from "../../../base/vocabulary";
import type { DecodedPicture } from "../../../shell/intake";
import type { Translate } from "../../../shell/text";
import {
  createVisionClient,
  skeinSettings,
  VisionError,
  type SkeinMode,
  type SkeinReading,
  type VisionClient,
  type VisionSettings,
} from "../../../vision";
import { visionFailureText } from "../failure";
import { useDialogVisionClient } from "../vision-client";

/** What a tap on the photo chooses. */
export type TapTarget = "paper" | "yarn";

export interface SkeinPhotoState {
  readonly picture: DecodedPicture | null;
  readonly reading: SkeinReading | null;
  /** The newest request is waiting for its answer. */
  readonly busy: boolean;
  /** Why the newest request failed. */
  readonly failed: string | null;
  readonly target: TapTarget;
  readonly useAsIs: boolean;
  readonly mode: SkeinMode;
  readonly picked: Rgb | null;
}

export interface SkeinPhotoOptions {
  readonly t: Translate;
  /** The remote "skeinMatch" settings as they stand. */
  readonly settings: VisionSettings | undefined;
  /** Makes the dialog's vision client (the worker's by default). */
  readonly createClient?: () => VisionClient;
}

export interface SkeinPhoto extends SkeinPhotoState {
  /** A new photo: the reading starts over. */
  load(photo: DecodedPicture): void;
  /** A tap at fractions 0–1 of the picture, on the paper or the yarn as the tap target says. */
  tap(x: number, y: number): void;
  setTarget(target: TapTarget): void;
  setMode(mode: SkeinMode): void;
  setUseAsIs(on: boolean): void;
  pick(color: Rgb): void;
}

const INITIAL: SkeinPhotoState = {
  picture: null,
  reading: null,
  busy: false,
  failed: null,
  target: "yarn",
  useAsIs: false,
  mode: "full",
  picked: null,
};

export function useSkeinPhoto({ t, settings: raw, createClient = createVisionClient }: SkeinPhotoOptions): SkeinPhoto {
  const [state, setState] = useState(INITIAL);
  const client = useDialogVisionClient(createClient);
  const sequence = useRef(0);
  const latest = useRef({ state, t });
  latest.current = { state, t };
  // The settings taken value by value; a change of any value reads the photo again.
  const settings: VisionSettings = { ...skeinSettings(raw) };
  const settingsKey = JSON.stringify(settings);

  const patch = (change: Partial<SkeinPhotoState>) => setState((s) => ({ ...s, ...change }));

  /** Sends one request; its answer is used only while no newer request was made. */
  const send = (request: (vision: VisionClient) => Promise<SkeinReading>) => {
    const vision = client.current;
    if (!vision) return;
    const mine = ++sequence.current;
    const current = () => client.current === vision && mine === sequence.current;
    patch({ busy: true });
    request(vision).then(
      (reading) => {
        if (!current()) return;
        setState((s) => ({
          ...s,
          reading,
          busy: false,
          failed: null,
          picked: null,
          target: reading.paper ? s.target : "paper",
        }));
      },
      (error: unknown) => {
        if (!current() || (error instanceof VisionError && error.code === "closed")) return;
        patch({ busy: false, failed: visionFailureText(latest.current.t, error, "skein.failed") });
      },
    );
  };

  const read = (mode: SkeinMode) => send((vision) => vision.call("skeinRead", { mode, settings }));

  const first = useRef(true);
  useEffect(() => {
    if (first.current) {
      first.current = false;
      return;
    }
    const { picture, mode } = latest.current.state;
    if (picture) read(mode);
    // Only a change of the settings' values reads again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [settingsKey]);

  return {
    ...state,
    load(photo) {
      setState((s) => ({
        ...s,
        picture: photo,
        reading: null,
        failed: null,
        picked: null,
        useAsIs: false,
        target: "yarn",
      }));
      const { image } = photo;
      const { mode } = latest.current.state;
      send((vision) => vision.call("skeinStart", { image, mode, settings }, [image.data.buffer]));
    },
    tap(x, y) {
      const s = latest.current.state;
      if (!s.picture || (s.busy && !s.reading)) return;
      const which = s.target;
      if (which === "paper") patch({ target: "yarn" });
      send((vision) => vision.call("skeinTap", { which, x, y, mode: s.mode, settings }));
    },
    setTarget: (target) => patch({ target }),
    setMode(mode) {
      if (mode === latest.current.state.mode) return;
      patch({ mode });
      if (latest.current.state.picture) read(mode);
    },
    setUseAsIs: (useAsIs) => patch({ useAsIs }),
    pick: (picked) => patch({ picked }),
  };
}

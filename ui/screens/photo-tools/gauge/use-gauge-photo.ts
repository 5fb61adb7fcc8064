// The gauge dialog's photo and what is measured on it: one vision client
// for as long as the dialog is open, every request numbered, and only the
// newest request's answer used.
import { useRef, useState } from "react";
import type { Point } from "../../../base/page-geometry";
import type { Units } from "../../../document";
import type { DecodedPicture } from "../../../shell/intake";
import type { Translate } from "../../../shell/text";
import {
  createVisionClient,
  VisionError,
  type CountFabric,
  type GaugeSettings,
  type VisionClient,
  type VisionSettings,
} from "../../../vision";
import { useDialogVisionClient } from "../vision-client";
import {
  countStands,
  fallbackBox,
  initialGaugeState,
  withCounts,
  withNewPhoto,
  withRuler,
  type GaugeState,
} from "./gauge-state";

export interface GaugePhotoOptions {
  readonly t: Translate;
  readonly units: Units;
  readonly fabric: CountFabric;
  /** The remote "gaugePhoto" settings, as sent and as taken value by value. */
  readonly raw: VisionSettings | undefined;
  readonly settings: GaugeSettings;
  /** Makes the dialog's vision client (the worker's by default). */
  readonly createClient?: () => VisionClient;
}

export interface GaugePhoto {
  readonly state: GaugeState;
  readonly picture: DecodedPicture | null;
  /** A new photo: everything measured starts over and the ruler is looked for. */
  load(photo: DecodedPicture): void;
  /** On to the count step at this scale, counting again unless the last count stands. */
  count(pxPerMm: number): void;
  patch(change: Partial<GaugeState>): void;
  moveMarker(key: "ruler" | "stitchMarks" | "rowMarks", index: 0 | 1, at: Point): void;
  moveCorner(index: number, at: Point): void;
}

export function useGaugePhoto(options: GaugePhotoOptions): GaugePhoto {
  const { createClient = createVisionClient } = options;
  const [state, setState] = useState(() => initialGaugeState(options.units));
  const [picture, setPicture] = useState<DecodedPicture | null>(null);
  const client = useDialogVisionClient(createClient);
  const sequence = useRef(0);
  const latest = useRef({ state, options });
  latest.current = { state, options };

  const patch = (change: Partial<GaugeState>) => setState((s) => ({ ...s, ...change }));

  /**
   * Runs one request; its answer is used only while no newer request was
   * made. `done` takes the answer, or null when the request failed.
   */
  const send = <T>(
    run: (vision: VisionClient) => Promise<T>,
    done: (s: GaugeState, value: T | null) => GaugeState,
  ): void => {
    const vision = client.current;
    if (!vision) return;
    const mine = ++sequence.current;
    const current = () => client.current === vision && mine === sequence.current;
    run(vision).then(
      (value) => {
        if (current()) setState((s) => done(s, value));
      },
      (error: unknown) => {
        if (!current() || (error instanceof VisionError && error.code === "closed")) return;
        // A failed reading is a reading that found nothing; only a stopped worker is said.
        const stopped = error instanceof VisionError && error.code === "stopped";
        setState((s) => ({
          ...done(s, null),
          failed: stopped ? latest.current.options.t("photoTools.stopped") : null,
        }));
      },
    );
  };

  return {
    state,
    picture,
    load(photo) {
      const { image } = photo;
      setPicture(photo);
      setState((s) => withNewPhoto(s, image.width, image.height));
      const { unit } = latest.current.state;
      const settings = latest.current.options.raw;
      send(
        async (vision) => {
          await vision.call("gaugeStart", { image }, [image.data.buffer]);
          return vision.call("gaugeRuler", { unit, settings });
        },
        (s, reading) => withRuler(s, reading),
      );
    },
    count(pxPerMm) {
      const s = latest.current.state;
      if (!s.size) return;
      if (countStands(s, pxPerMm)) {
        patch({ step: "count" });
        return;
      }
      const { fabric, raw: settings, settings: taken } = latest.current.options;
      const { width, height } = s.size;
      const near = s.reference === "ruler" ? s.ruler : null;
      patch({ busy: "stitches", failed: null });
      send(
        async (vision) => {
          const found = await vision.call("gaugeSwatch", { near });
          const box = found ?? fallbackBox(width, height);
          return { found, readings: await vision.call("gaugeCount", { box, pxPerMm, settings, fabric }) };
        },
        (now, value) =>
          withCounts(
            now,
            value?.found ?? null,
            value?.readings ?? { stitches: null, rows: null },
            pxPerMm,
            taken.suggestCounts,
            latest.current.options.units === "metric",
          ),
      );
    },
    patch,
    moveMarker(key, index, at) {
      setState((s) => {
        const pair = [...s[key]] as [Point, Point];
        pair[index] = at;
        return { ...s, [key]: pair };
      });
    },
    moveCorner(index, at) {
      setState((s) => {
        const corners = [...s.corners] as [Point, Point, Point, Point];
        corners[index] = at;
        return { ...s, corners };
      });
    },
  };
}

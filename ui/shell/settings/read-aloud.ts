import { flag, oneOf, recordOf } from "./read";
import type { ReadAloudSettings } from "./types";

const VOICE_NAME_LIMIT = 512;

export function normalizeReadAloud(value: unknown): ReadAloudSettings {
  const group = recordOf(value);
  const { voice, rate } = group;
  return {
    voice: typeof voice === "string" && voice.length >= 1 && voice.length <= VOICE_NAME_LIMIT ? voice : null,
    rate: typeof rate === "number" && Number.isFinite(rate) ? Math.min(2, Math.max(0.5, rate)) : 1,
    unit: oneOf(group.unit, ["row", "color"], "row"),
    colors: oneOf(group.colors, ["names", "letters"], "names"),
    listenSensitivity: oneOf(group.listenSensitivity, ["strict", "relaxed"], "strict"),
    listenMode: oneOf(group.listenMode, ["open", "hold"], "open"),
    listenNoticeSeen: flag(group.listenNoticeSeen, false),
  };
}

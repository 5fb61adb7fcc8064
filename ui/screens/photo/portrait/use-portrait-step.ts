// Portrait mode on the screen: its brushes show the photo while they paint,
// the chart is compared with the direct conversion on Prepare and Preview,
// and the chart waits while the faces are looked for.
import { useEffect, type Dispatch, type SetStateAction } from "react";
import type { ConversionResult } from "../../../photo";
import type { KeepStatus } from "../keep/keep-details";
import { withPortrait } from "../settings/portrait";
import type { PhotoSettings } from "../settings/state";

export interface PortraitStep {
  /** The direct conversion the chart is compared with, on a portrait's Prepare and Preview steps. */
  readonly before: ConversionResult | null;
  /** A portrait is made with its faces' protection: the chart waits while they are looked for. */
  readonly facesPending: boolean;
}

export function usePortraitStep(
  portrait: boolean,
  settings: PhotoSettings,
  onSettings: Dispatch<SetStateAction<PhotoSettings>>,
  { painting, faces, chart }: { painting: boolean; faces: KeepStatus; chart: ConversionResult | null },
): PortraitStep {
  useEffect(() => {
    if (painting) onSettings((s) => withPortrait(s, { pane: "photo" }));
  }, [painting, onSettings]);
  const compared = portrait && (settings.step === "prepare" || settings.step === "preview");
  return {
    before: compared ? (chart?.portraitBefore ?? null) : null,
    facesPending: portrait && faces === "looking",
  };
}

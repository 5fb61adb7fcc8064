// What the ready screen's parts share: the settings and each step's state,
// composed once a render by the ready view.
import type { Dispatch, SetStateAction } from "react";
import type { EmbroideryInfo } from "../../document";
import type { ChartSizePlan, EngineRunResult, EngineRunSettings, Place } from "../../photo";
import type { AiOffers } from "./ai-offers";
import type { BackgroundStep } from "./background/use-background-step";
import type { ColorsStep } from "./colors/use-colors-step";
import type { PictureSize } from "./crop/CropStep";
import type { ScreenPictures, SharpenStep } from "./crop/use-crop-step";
import type { KeepStep } from "./keep/use-keep-step";
import type { OpenedPhoto } from "./kit/picture";
import type { LinesStep } from "./lines/use-lines-step";
import type { ThingChoice } from "./pick/thing-picker";
import type { PortraitStep } from "./portrait/use-portrait-step";
import type { ScreenPreview } from "./preview/use-preview";
import type { RemoveTool } from "./remove/remove-tool";
import type { Making } from "./make-request";
import type { PhotoSettings } from "./settings/state";

export interface Ready {
  readonly settings: PhotoSettings;
  readonly onSettings: Dispatch<SetStateAction<PhotoSettings>>;
  readonly opened: OpenedPhoto;
  readonly design: EmbroideryInfo | null;
  readonly portrait: boolean;
  readonly offers: AiOffers;
  readonly source: ScreenPictures;
  readonly preview: ScreenPreview;
  readonly plan: ChartSizePlan;
  readonly picture: PictureSize;
  readonly place: Place | null;
  readonly run: EngineRunSettings;
  /** The chart shown and made: the preview, matched to the stash in stash mode. */
  readonly chart: EngineRunResult | null;
  /** The preview waits for a run. */
  readonly updating: boolean;
  readonly remove: RemoveTool | null;
  readonly thing: (ThingChoice & { readonly waiting: boolean }) | null;
  readonly lines: LinesStep;
  readonly background: BackgroundStep;
  readonly keep: KeepStep;
  readonly colors: ColorsStep;
  readonly sharpen: SharpenStep;
  readonly portraitStep: PortraitStep;
  readonly making: Making;
}

// Which AI tools the photo screen offers, from the switches, the AI tools
// service and the source; portrait mode offers none.
import { useSyncExternalStore } from "react";
import { aiSwitches, type AiSwitches } from "../../base/services/ai-switches";
import { useCore } from "../../shell/core";

export interface AiOfferSource {
  readonly switches: AiSwitches;
  /** The host has the AI tools service. */
  readonly service: boolean;
  readonly embroidery: boolean;
  /** Pictures in the chart. */
  readonly pictures: number;
  readonly portrait: boolean;
  /** The picture has a small-artwork copy. */
  readonly smallArtwork: boolean;
}

export interface AiOffers {
  readonly smartSelect: boolean;
  readonly removeObject: boolean;
  /** Removal fills by the model; otherwise by the engine's inpainting. */
  readonly removeModel: boolean;
  readonly lineDrawing: boolean;
  readonly sharpen: boolean;
}

const NONE: AiOffers = {
  smartSelect: false,
  removeObject: false,
  removeModel: false,
  lineDrawing: false,
  sharpen: false,
};

export function aiOffers({ switches, service, embroidery, pictures, portrait, smallArtwork }: AiOfferSource): AiOffers {
  if (portrait) return NONE;
  return {
    smartSelect: switches.smartSelect && service && !embroidery,
    removeObject: switches.removeObject && !embroidery && pictures <= 1,
    removeModel: switches.removeObjectModel && service,
    lineDrawing: switches.lineDrawing && service,
    sharpen: switches.sharpen && service && smallArtwork && !embroidery,
  };
}

/** The AI switches of the remote settings in force, following a newer document. */
export function useAiSwitches(): AiSwitches {
  const { remoteConfig } = useCore();
  const config = useSyncExternalStore(remoteConfig.subscribe, () => remoteConfig.getSnapshot()).config;
  return aiSwitches(config.flags.ai);
}

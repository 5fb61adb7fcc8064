import type { PhotoSettings } from "../settings/state";

/** What every step's controls take: the settings and the way to change them. */
export interface StepProps {
  readonly settings: PhotoSettings;
  readonly onSettings: (change: (s: PhotoSettings) => PhotoSettings) => void;
}

import type { BrandKit } from "../../seller";
import {
  resolveWatermarkMark,
  WATERMARK_OPACITY_LIMITS,
  WATERMARK_POSITIONS,
  WATERMARK_SIZE_LIMITS,
  WATERMARK_USES,
  type WatermarkPosition,
} from "../../render";
import type { RgbaPicture } from "../../base/services/types";
import { Button, Disclosure, SegmentedControl, Slider, Switch } from "../../shell/components";
import type { Translate } from "../../shell/text";

/** The stored logo as this dialog loaded it: still loading, or its picture (null when it cannot be read). */
export type LoadedLogo =
  | { readonly state: "loading" }
  | { readonly state: "done"; readonly picture: RgbaPicture | null };

export interface BrandGroupProps {
  readonly kit: BrandKit;
  readonly logo: LoadedLogo;
  /** Whether the cover section is on: a brand placed on the cover alone shows nowhere without it. */
  readonly coverOn: boolean;
  /** Writes the brand kit to the settings at once. */
  readonly onKit: (kit: BrandKit) => void;
  readonly onOpenSettings: () => void;
  readonly t: Translate;
}

const PLACEMENTS = ["off", "cover", "everyPage"] as const;

interface Limits {
  readonly min: number;
  readonly max: number;
  readonly step: number;
}

/** A labelled percent slider with its number field; values land on the limits' steps. */
function PercentSlider({
  label,
  limits,
  value,
  onChange,
}: {
  readonly label: string;
  readonly limits: Limits;
  readonly value: number;
  readonly onChange: (value: number) => void;
}) {
  return (
    <>
      <span className="vq-print-brand__label" aria-hidden="true">
        {label}
      </span>
      <Slider
        label={label}
        min={limits.min}
        max={limits.max}
        value={value}
        field
        unit="%"
        onChange={(next) =>
          onChange(Math.min(limits.max, Math.max(limits.min, Math.round(next / limits.step) * limits.step)))
        }
      />
    </>
  );
}

/**
 * Where the seller's brand goes on this pattern's pages and on the pictures
 * saved from it. The choices are the brand kit's own, so they hold for every
 * pattern; the name and logo themselves are edited in Settings.
 */
export function BrandGroup({ kit, logo, coverOn, onKit, onOpenSettings, t }: BrandGroupProps) {
  const name = kit.businessName.trim();
  const hasBrand = name !== "" || kit.logo !== null;
  const { watermark } = kit;
  const setWatermark = (patch: Partial<BrandKit["watermark"]>) =>
    onKit({ ...kit, watermark: { ...watermark, ...patch } });
  const picture = logo.state === "done" ? logo.picture : null;
  const broken = kit.logo !== null && logo.state === "done" && picture === null;
  const used = resolveWatermarkMark(watermark.use, { logo: picture, businessName: name });
  const fallback =
    watermark.on && logo.state === "done" && used !== null && used !== watermark.use && (used === "logo" || !kit.logo)
      ? t(used === "name" ? "brand.watermark.use.noLogo" : "brand.watermark.use.noName")
      : null;
  return (
    <fieldset className="vq-print-brand">
      <legend>{t("brand.group")}</legend>
      <div className="vq-print-brand__head">
        {name !== "" ? <strong className="vq-print-brand__name">{name}</strong> : null}
        <Button size="sm" onClick={onOpenSettings}>
          {t("print.more.settings")}
        </Button>
      </div>
      {broken ? (
        <p className="vq-print-brand__warning" role="alert">
          {t("brand.logo.error.broken")}
        </p>
      ) : null}
      {hasBrand ? (
        <div className="vq-print-brand__columns">
          <div className="vq-print-brand__column">
            <div role="radiogroup" aria-label={t("brand.print.where")} className="vq-print-brand__places">
              <span className="vq-print-brand__label">{t("brand.print.where")}</span>
              {PLACEMENTS.map((placement) => (
                <label key={placement} className="vq-print-brand__place">
                  <input
                    type="radio"
                    name="vq-print-brand-placement"
                    value={placement}
                    checked={kit.print.placement === placement}
                    onChange={() => onKit({ ...kit, print: { placement } })}
                  />
                  <span>
                    <strong>{t(`brand.print.${placement}`)}</strong>
                    <span className="vq-print-controls__note">{t(`brand.print.${placement}.desc`)}</span>
                  </span>
                </label>
              ))}
            </div>
            {kit.print.placement === "cover" && !coverOn ? (
              <p className="vq-print-controls__note">{t("brand.print.where.noCover")}</p>
            ) : null}
          </div>
          <div className="vq-print-brand__column">
            <Switch label={t("brand.watermark.on")} checked={watermark.on} onChange={(on) => setWatermark({ on })} />
            {watermark.on ? (
              <Disclosure title={t("brand.watermark.settings")} defaultOpen>
                <div className="vq-print-brand__watermark">
                  <SegmentedControl
                    label={t("brand.watermark.use")}
                    value={watermark.use}
                    onChange={(use) => setWatermark({ use })}
                    options={WATERMARK_USES.map((value) => ({ value, label: t(`brand.watermark.use.${value}`) }))}
                  />
                  <div className="vq-print-controls__row">
                    <label htmlFor="vq-print-brand-position">{t("brand.watermark.position")}</label>
                    <select
                      id="vq-print-brand-position"
                      value={watermark.position}
                      onChange={(e) => setWatermark({ position: e.target.value as WatermarkPosition })}
                    >
                      {WATERMARK_POSITIONS.map((position) => (
                        <option key={position} value={position}>
                          {t(`brand.watermark.position.${position}`)}
                        </option>
                      ))}
                    </select>
                  </div>
                  <PercentSlider
                    label={t("brand.watermark.opacity")}
                    limits={WATERMARK_OPACITY_LIMITS}
                    value={watermark.opacity}
                    onChange={(opacity) => setWatermark({ opacity })}
                  />
                  <PercentSlider
                    label={t("brand.watermark.size")}
                    limits={WATERMARK_SIZE_LIMITS}
                    value={watermark.size}
                    onChange={(size) => setWatermark({ size })}
                  />
                  <p className="vq-print-controls__note">{t("brand.watermark.note")}</p>
                </div>
              </Disclosure>
            ) : null}
            {fallback ? <p className="vq-print-controls__note">{fallback}</p> : null}
          </div>
        </div>
      ) : (
        <p className="vq-print-controls__note">{t("brand.empty")}</p>
      )}
    </fieldset>
  );
}

import type { Rgb } from "../../../base/vocabulary";
import { nameColor } from "../../../photo/import";
import { Button } from "../../../shell/components";
import type { Translate } from "../../../shell/text";
import type { StashCount } from "../../../yarn";
import { nothingClosePairs, type StashMatchView } from "./stash";
import "./yarn.css";

export interface StashBlocksProps {
  readonly t: Translate;
  readonly view: StashMatchView;
  /** Lines are chosen beside the stash. */
  readonly withLines: boolean;
  readonly anyWeight: boolean;
  readonly closestKept: boolean;
  /** The project's weight word ("worsted") and its "{word} ({n})" form. */
  readonly weight: string;
  readonly projectWeight: string;
  /** A weight's name ("Bulky (5)"). */
  readonly weightName: (weight: number) => string;
  /** The craft's short name, or null for a craft without a yarn weight. */
  readonly craft: string | null;
  readonly bitLeftPercent: number;
  readonly onManage: () => void;
  readonly onUseAnyway: () => void;
  readonly onFillGaps: () => void;
  readonly onKeepClosest: () => void;
}

const css = ({ r, g, b }: Rgb) => `rgb(${r} ${g} ${b})`;
const round1 = (n: number) => Math.round(n * 10) / 10;

/**
 * What stash matching tells on the colours step: too few shades, weights
 * left out, colours the stash has nothing close to, and the amounts (a
 * swatch to add later, or the shades the user may run short of).
 */
export function StashBlocks(props: StashBlocksProps) {
  const { t, view, weight } = props;
  const { match, usable } = view;
  if (!match) return null;
  const have = (count: StashCount) =>
    count === "bitLeft" ? t("stash.count.bitLeft") : t("stash.count.skeins", { count });
  const gaps = nothingClosePairs(match, view.shades);
  const skippedCount = view.owned - view.usable;
  return (
    <div className="vq-yarnstash__blocks">
      {usable < 2 && !props.withLines && (
        <div className="vq-yarnmatch__mismatch" role="note">
          <p>{t("stash.wizard.tooFew", { count: usable, weight })}</p>
          <Button size="sm" onClick={props.onManage}>
            {t("stash.wizard.manageButton")}
          </Button>
        </div>
      )}
      {view.skippedWeights.length > 0 && !props.anyWeight && (
        <div className="vq-yarnmatch__mismatch" role="note">
          <p>
            {view.skippedWeights.length === 1
              ? t("stash.wizard.skipped", {
                  count: skippedCount,
                  weight: props.weightName(view.skippedWeights[0]),
                  projectWeight: props.projectWeight,
                })
              : t("stash.wizard.skippedMixed", { count: skippedCount, projectWeight: props.projectWeight })}
          </p>
          <Button size="sm" onClick={props.onUseAnyway}>
            {t("stash.wizard.useAnyway")}
          </Button>
        </div>
      )}
      {match.shortfall.length > 0 && !props.closestKept && usable > 0 && (
        <div className="vq-yarnmatch__mismatch" role="note">
          <p>{t("stash.wizard.nothingClose", { count: match.shortfall.length })}</p>
          <ul className="vq-yarnstash__pairs">
            {gaps.pairs.map(({ rgb, closest }, index) => {
              const wanted = nameColor(t, rgb, []);
              return (
                <li
                  key={index}
                  title={closest && t("stash.wizard.pairTip", { wanted, shade: closest.name })}
                  className="vq-yarnstash__pair"
                >
                  <span className="vq-photo__chip" style={{ background: css(rgb) }} aria-hidden="true" />
                  <span>{wanted}</span>
                  <span aria-hidden="true">→</span>
                  {closest && (
                    <>
                      <span className="vq-photo__chip" style={{ background: css(closest.rgb) }} aria-hidden="true" />
                      <span className="vq-yarnmatch__name">{closest.name}</span>
                    </>
                  )}
                </li>
              );
            })}
          </ul>
          {gaps.more > 0 && <p>{t("stash.wizard.more", { count: gaps.more })}</p>}
          <div className="vq-yarnstash__buttons">
            <Button size="sm" onClick={props.onFillGaps}>
              {t("stash.wizard.fillGaps")}
            </Button>
            <Button size="sm" onClick={props.onKeepClosest}>
              {t("stash.wizard.keepClosest")}
            </Button>
          </div>
        </div>
      )}
      {usable > 0 && view.typical === undefined && props.craft !== null && (
        <p className="vq-photo__note">{t("stash.wizard.addSwatchLater")}</p>
      )}
      {usable > 0 && view.short.length > 0 && (
        <div className="vq-yarnmatch__mismatch" role="note">
          <p>{t("stash.wizard.mayRunShort", { count: view.short.length })}</p>
          <ul className="vq-yarnstash__pairs">
            {view.short.map(({ shade, need, have: owned }) => (
              <li key={shade.id} className="vq-yarnstash__pair">
                <span className="vq-photo__chip" style={{ background: css(shade.rgb) }} aria-hidden="true" />
                <span className="vq-yarnstash__short">
                  <span>{shade.code ? `${shade.name} ${shade.code}` : shade.name}</span>
                  <span className="vq-yarnmatch__count">
                    {t("stash.wizard.shortRow", {
                      need: t("stash.count.skeins", { count: round1(need) }),
                      have: have(owned),
                    })}
                  </span>
                </span>
              </li>
            ))}
          </ul>
          <p className="vq-photo__note">{t("stash.wizard.typicalNote", { weight, craft: props.craft ?? "" })}</p>
          {view.short.some((s) => s.have === "bitLeft") && (
            <p className="vq-photo__note">{t("materials.bitLeftNote", { percent: props.bitLeftPercent })}</p>
          )}
        </div>
      )}
    </div>
  );
}

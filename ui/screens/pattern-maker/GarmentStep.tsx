// "What would you like to make?": every garment card in its group, and the
// chosen card in a detail panel with its picture, description and sizes.
import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import type { GarmentCard } from "../../garments";
import type { YarnLibrary } from "../../document/yarn-library";
import { Button, Icon } from "../../shell/components";
import type { Translate } from "../../shell/text";
import { CardPicture } from "./CardPicture";
import {
  cardByKey,
  focusedCard,
  groupedCards,
  listOrder,
  pictureAltKey,
  pictureOf,
  sizesIncluded,
  type ListedCard,
  type ListKey,
} from "./state/cards";
import type { PatternMakerState } from "./state/types";

/** The rows whose thumbnails are drawn at once; the others when they come into view. */
export const EAGER_THUMBNAILS = 12;

const LIST_KEYS: ReadonlySet<string> = new Set<ListKey>(["ArrowDown", "ArrowUp", "Home", "End"]);

export interface GarmentStepProps {
  readonly state: PatternMakerState;
  readonly t: Translate;
  readonly library: YarnLibrary;
  readonly onPick: (cardId: string) => void;
}

/** Scrolls the list just enough to show the row, leaving the page where it is. */
function scrollIntoList(list: HTMLElement, row: HTMLElement): void {
  const top = row.getBoundingClientRect().top - list.getBoundingClientRect().top + list.scrollTop;
  const bottom = top + row.offsetHeight;
  if (top < list.scrollTop) list.scrollTop = top;
  else if (bottom > list.scrollTop + list.clientHeight) list.scrollTop = bottom - list.clientHeight;
}

/** Whether a row has come into view of the list (always, where nothing can tell). */
function useSeen(list: React.RefObject<HTMLElement | null>, eager: boolean) {
  const row = useRef<HTMLDivElement>(null);
  const [seen, setSeen] = useState(eager || typeof IntersectionObserver === "undefined");
  useEffect(() => {
    if (seen || !row.current) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setSeen(true);
      },
      { root: list.current, rootMargin: "120px" },
    );
    observer.observe(row.current);
    return () => observer.disconnect();
  }, [seen, list]);
  return { row, seen };
}

interface RowProps {
  readonly entry: ListedCard;
  readonly chosen: boolean;
  readonly eager: boolean;
  readonly list: React.RefObject<HTMLElement | null>;
  readonly props: GarmentStepProps;
}

function CardRow({ entry, chosen, eager, list, props }: RowProps) {
  const { t, state, library, onPick } = props;
  const { card, available } = entry;
  const { row, seen } = useSeen(list, eager);
  const id = useId();
  const picture = pictureOf(card.id, state);
  const name = t(`pm.garment.${card.id}.name`);
  const blurb = t(`pm.garment.${card.id}.blurb`);
  const body = (
    <>
      <CardPicture
        picture={picture}
        icon={card.icon}
        label={t(pictureAltKey(picture))}
        library={library}
        drawn={seen}
      />
      <span className="vq-pm-row__text">
        <span id={`${id}-name`} className="vq-pm-row__name">
          {name}
        </span>
        <span id={`${id}-blurb`} className="vq-pm-row__blurb">
          {blurb}
        </span>
      </span>
      {!available && <span className="vq-pm-tag">{t("pm.garment.soon")}</span>}
      {chosen && <Icon name="check" className="vq-pm-row__check" />}
    </>
  );
  return (
    <div ref={row} className="vq-pm-row__slot">
      {available ? (
        <button
          type="button"
          className="vq-pm-row"
          aria-pressed={chosen}
          aria-labelledby={`${id}-name`}
          aria-describedby={`${id}-blurb`}
          tabIndex={chosen ? 0 : -1}
          title={blurb}
          data-card={card.id}
          onClick={() => onPick(card.id)}
        >
          {body}
        </button>
      ) : (
        <div
          className="vq-pm-row"
          role="group"
          aria-disabled="true"
          aria-label={t("pm.garment.soonLabel", { name })}
          title={blurb}
          data-card={card.id}
        >
          {body}
        </div>
      )}
    </div>
  );
}

function DetailPanel({ card, available, props }: { card: GarmentCard; available: boolean; props: GarmentStepProps }) {
  const { t, state, library, onPick } = props;
  const picture = pictureOf(card.id, state);
  const sizes = sizesIncluded(card)
    .map((range) => {
      const size = (code: string) => (range.words ? t(`pm.size.${code}`) : code);
      return t("pm.garment.sizeRange", {
        audience: t(`pm.audience.${range.audience}`),
        from: size(range.from),
        to: size(range.to),
      });
    })
    .join(" · ");
  return (
    <aside className="vq-pm-detail" aria-labelledby="vq-pm-detail-name">
      <figure className="vq-pm-detail__figure">
        <CardPicture
          picture={picture}
          icon={card.icon}
          label={t(pictureAltKey(picture))}
          library={library}
          drawn
          large
        />
        <figcaption>{t("pm.garment.preview")}</figcaption>
      </figure>
      <div className="vq-pm-detail__text">
        {!available && <span className="vq-pm-tag">{t("pm.garment.soon")}</span>}
        <h2 id="vq-pm-detail-name">{t(`pm.garment.${card.id}.name`)}</h2>
        <div className="vq-pm-detail__desc" role="region" tabIndex={0} aria-label={t("pm.garment.descLabel")}>
          <p>{t(`pm.garment.${card.id}.desc`)}</p>
        </div>
        <h3>{t("pm.garment.sizes")}</h3>
        <p className="vq-pm-detail__sizes">{sizes || t("pm.garment.soon")}</p>
        <Button
          icon="check"
          active
          disabled={!available}
          onClick={() => onPick(card.id)}
          className="vq-pm-detail__selected"
        >
          {t("pm.garment.selected")}
        </Button>
      </div>
    </aside>
  );
}

export function GarmentStep(props: GarmentStepProps) {
  const { t, state, onPick } = props;
  const list = useRef<HTMLDivElement>(null);
  const groups = groupedCards();
  const rows = listOrder(groups);
  const focused = focusedCard(groups, state.cardId);

  // A card is always chosen while any can be.
  useEffect(() => {
    if (focused !== null && focused !== state.cardId) onPick(focused);
  }, [focused, state.cardId, onPick]);

  if (rows.length === 0) return <p className="vq-pm-empty">{t("pm.garment.empty")}</p>;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!LIST_KEYS.has(event.key) || focused === null) return;
    event.preventDefault();
    const next = cardByKey(groups, focused, event.key as ListKey);
    onPick(next);
    const row = list.current?.querySelector<HTMLElement>(`button[data-card="${next}"]`);
    if (row && list.current) {
      row.focus({ preventScroll: true });
      scrollIntoList(list.current, row);
    }
  };

  const chosen = rows.find((entry) => entry.card.id === focused);
  return (
    <div className="vq-pm-garment">
      <section className="vq-pm-list" aria-labelledby="vq-pm-choose">
        <div className="vq-pm-list__head">
          <h2 id="vq-pm-choose">{t("pm.garment.choose")}</h2>
          <span className="vq-pm-list__count">{t("pm.garment.count", { count: rows.length })}</span>
        </div>
        <div ref={list} className="vq-pm-list__rows" onKeyDown={onKeyDown}>
          {groups.map((group) => (
            <div key={group.group} role="group" aria-labelledby={`vq-pm-group-${group.group}`}>
              <h3 id={`vq-pm-group-${group.group}`} className="vq-pm-list__group">
                {t("pm.group.count", { group: t(`pm.group.${group.group}`), count: group.cards.length })}
              </h3>
              {group.cards.map((entry) => (
                <CardRow
                  key={entry.card.id}
                  entry={entry}
                  chosen={entry.card.id === focused}
                  eager={rows.indexOf(entry) < EAGER_THUMBNAILS}
                  list={list}
                  props={props}
                />
              ))}
            </div>
          ))}
        </div>
      </section>
      {chosen && <DetailPanel card={chosen.card} available={chosen.available} props={props} />}
    </div>
  );
}

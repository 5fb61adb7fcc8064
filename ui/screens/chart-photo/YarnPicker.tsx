// The key step's yarn picker: a search over the yarn library's shades, and
// a picked shade given to the row.
import { useMemo, useRef, useState } from "react";
import type { YarnLibrary } from "../../document/yarn-library";
import { useCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import type { PickedYarn } from "./model";
import { findShades, NO_SHADE_COLOR, pickedYarn } from "./yarn";

const css = ({ r, g, b }: { r: number; g: number; b: number }) => `rgb(${r}, ${g}, ${b})`;

export interface YarnPickerProps {
  readonly library: YarnLibrary;
  /** The key row's name, for the title. */
  readonly rowName: string;
  readonly onPick: (yarn: PickedYarn) => void;
  readonly onClose: () => void;
}

export function YarnPicker({ library, rowName, onPick, onClose }: YarnPickerProps) {
  const { t } = useCore();
  const [query, setQuery] = useState("");
  const search = useRef<HTMLInputElement>(null);
  const hits = useMemo(() => findShades(library, query), [library, query]);
  return (
    <DialogFrame
      title={t("chartPhoto.key.yarnFor", { name: rowName })}
      size="md"
      onClose={onClose}
      closeLabel={t("action.close")}
      initialFocus={search}
      className="vq-cphoto-yarn"
    >
      <input
        ref={search}
        type="search"
        className="vq-cphoto__name vq-cphoto-yarn__search"
        aria-label={t("chartPhoto.key.searchShades")}
        placeholder={t("chartPhoto.key.searchShades")}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      {hits.length === 0 ? (
        <p role="status" className="vq-cphoto__note">
          {t("chartPhoto.key.noShades", { query: query.trim() })}
        </p>
      ) : (
        <ul className="vq-cphoto-yarn__hits" aria-label={t("chartPhoto.key.shades")}>
          {hits.map((hit) => (
            <li key={`${hit.line.id}\n${hit.shade.code}`}>
              <button type="button" className="vq-cphoto-yarn__hit" onClick={() => onPick(pickedYarn(hit))}>
                <span
                  className="vq-cphoto__chip"
                  style={{ background: css(hit.shade.rgb ?? NO_SHADE_COLOR) }}
                  aria-hidden="true"
                />
                <span>{hit.shade.name}</span> <span className="vq-cphoto-yarn__code">{hit.shade.code}</span>
                {" · "}
                <span className="vq-cphoto__note">{hit.line.fullName}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </DialogFrame>
  );
}

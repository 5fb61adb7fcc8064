// Garments saved as one chart file per piece: finding them and combining
// one into a single garment tab.
export {
  candidateBytes,
  candidatePaths,
  failureText,
  findCombinableGarments,
  garmentTitle,
  isPieceFileName,
  MAX_CANDIDATE_FILES,
  type PathOptions,
} from "./find";
export {
  candidatePieceNames,
  combinedGarment,
  combinedMessage,
  combineGarment,
  COMBINED_TOAST_MS,
  hasNewerPiece,
} from "./combine";
export { pieceOrder } from "./order";
export { COMBINE_STRINGS_EN } from "./texts-en";
export type { CandidatePiece, CombineCandidate, CombineCore, SearchOptions } from "./types";

-- Extensions every account set uses: case-insensitive text for codes and
-- names, trigram indexes for searching goods and partners by part of a name.
CREATE EXTENSION IF NOT EXISTS citext;
CREATE EXTENSION IF NOT EXISTS pg_trgm;

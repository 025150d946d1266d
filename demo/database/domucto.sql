-- The household accounts: this year's salaries, rent and energy month by month, and this month's
-- shopping for food up to today, a little below the food budget of 9 000 Kč.
CREATE TABLE faktura.kategorie (
    kategorie INT NOT NULL,
    podkategorie INT NOT NULL,
    nazev VARCHAR(40) NOT NULL,
    rozpocet DOUBLE NOT NULL
) ENGINE=Aria;
INSERT INTO faktura.kategorie VALUES
    (1, 1, 'Jídlo', 9000), (1, 2, 'Drogerie', 800), (2, 1, 'Nájem', 14500),
    (3, 1, 'Energie', 3200), (4, 1, 'Doprava', 1500), (-1, 1, 'Mzda', 0), (-1, 2, 'Přivýdělek', 0);
CREATE TABLE faktura.domucto (
    rok INT NOT NULL,
    cislo INT NOT NULL,
    datum DATE NOT NULL,
    nazev VARCHAR(80) NOT NULL,
    cena DOUBLE NOT NULL,
    kategorie INT NOT NULL,
    podkategorie INT NOT NULL,
    prognoza CHAR(1) NOT NULL DEFAULT '0'
) ENGINE=Aria;
-- The months of this year before this one.
INSERT INTO faktura.domucto
SELECT YEAR({dnes}), m.seq * 10 + k.seq, MAKEDATE(YEAR({dnes}), 1) + INTERVAL (CAST(m.seq AS SIGNED) - 1) MONTH + INTERVAL ELT(k.seq, 9, 1, 14, 5, 20) DAY,
       ELT(k.seq, 'Mzda', 'Nájem', 'Energie', 'Potraviny za měsíc', 'Tramvajenka'),
       ELT(k.seq, 41500, 14500, 3200, 8200 + (m.seq * 370) % 900, 550),
       ELT(k.seq, -1, 2, 3, 1, 4), 1, '0'
FROM faktura.seq_1_to_12 AS m JOIN faktura.seq_1_to_5 AS k
WHERE m.seq < MONTH({dnes});
-- This month: the salary and the rent on its first day, the shopping on three days of four up to
-- today (running items: the forecast spreads them over the month).
INSERT INTO faktura.domucto VALUES
    (YEAR({dnes}), 900, {dnes} - INTERVAL (DAY({dnes}) - 1) DAY, 'Mzda', 41500, -1, 1, '0'),
    (YEAR({dnes}), 901, {dnes} - INTERVAL (DAY({dnes}) - 1) DAY, 'Nájem', 14500, 2, 1, '0');
INSERT INTO faktura.domucto
SELECT YEAR({dnes}), 1000 + d.seq, {dnes} - INTERVAL (DAY({dnes}) - CAST(d.seq AS SIGNED)) DAY,
       ELT(1 + d.seq % 5, 'Albert', 'Pekárna U Vlčků', 'Zelenina na trhu', 'Řeznictví', 'Mlékárna'),
       190 + (d.seq * 137) % 260, 1, 1, '1'
FROM faktura.seq_1_to_31 AS d
WHERE d.seq <= DAY({dnes}) AND (d.seq % 4 <> 0 OR d.seq = DAY({dnes}));
-- A drugstore purchase and a side income this month.
INSERT INTO faktura.domucto VALUES
    (YEAR({dnes}), 950, {dnes} - INTERVAL (DAY({dnes}) - 1) DAY, 'Drogerie', 420, 1, 2, '0'),
    (YEAR({dnes}), 951, {dnes}, 'Doučování', 1200, -1, 2, '0');

-- The resident portal: who logged in when, the messages, the events and the exams, around now.
-- The program user's own login is horakm.
CREATE TABLE marela_cz.login (id INT AUTO_INCREMENT PRIMARY KEY, login VARCHAR(30) NOT NULL,
                              vstup DATETIME NOT NULL) ENGINE=Aria;
CREATE TABLE marela_cz.osoby (login VARCHAR(30) PRIMARY KEY, jmeno VARCHAR(40),
                              prijmeni VARCHAR(40)) ENGINE=Aria;
CREATE TABLE marela_cz.chat (id INT AUTO_INCREMENT PRIMARY KEY, precteno TEXT) ENGINE=Aria;
CREATE TABLE marela_cz.akce (id INT AUTO_INCREMENT PRIMARY KEY, datum DATETIME NOT NULL,
                             precteno TEXT) ENGINE=Aria;
CREATE TABLE marela_cz.zkousky (id INT AUTO_INCREMENT PRIMARY KEY, datum DATE NOT NULL,
                                cas TIME NOT NULL, osoby TEXT, precteno TEXT) ENGINE=Aria;
CREATE TABLE marela_cz.kalendar_log (id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=Aria;
INSERT INTO marela_cz.osoby VALUES
    ('horakm', 'Martin', 'Horák'), ('novakova', 'Jana', 'Nováková'),
    ('svobodap', 'Petr', 'Svoboda'), ('dvorakova', 'Marie', 'Dvořáková'),
    ('cernyt', 'Tomáš', 'Černý'), ('prochazkova', 'Lucie', 'Procházková'),
    ('vesely', 'Karel', 'Veselý'), ('kralova', 'Eva', 'Králová'),
    ('benes', 'Jiří', 'Beneš');
INSERT INTO marela_cz.login (login, vstup) VALUES
    ('horakm', {ted} - INTERVAL 1 MINUTE), ('horakm', {ted} - INTERVAL 1 DAY - INTERVAL 2 HOUR),
    ('novakova', {ted} - INTERVAL 42 MINUTE), ('novakova', {ted} - INTERVAL 3 DAY),
    ('svobodap', {ted} - INTERVAL 20 HOUR), ('svobodap', {ted} - INTERVAL 2 DAY),
    ('dvorakova', {ted} - INTERVAL 1 DAY - INTERVAL 5 HOUR), ('dvorakova', {ted} - INTERVAL 1 DAY - INTERVAL 9 HOUR),
    ('cernyt', {ted} - INTERVAL 3 DAY - INTERVAL 4 HOUR),
    ('prochazkova', {ted} - INTERVAL 5 DAY - INTERVAL 1 HOUR), ('prochazkova', {ted} - INTERVAL 12 DAY),
    ('vesely', {ted} - INTERVAL 9 DAY - INTERVAL 3 HOUR), ('vesely', {ted} - INTERVAL 30 DAY),
    ('kralova', {ted} - INTERVAL 16 DAY), ('kralova', {ted} - INTERVAL 17 DAY),
    ('benes', {ted} - INTERVAL 40 DAY);
INSERT INTO marela_cz.chat (precteno) VALUES
    (',novakova,horakm,'), (',horakm,svobodap,'), (NULL), (',novakova,'), (',svobodap,cernyt,');
INSERT INTO marela_cz.akce (datum, precteno) VALUES
    ({ted} + INTERVAL 2 DAY - INTERVAL HOUR({ted}) HOUR + INTERVAL 18 HOUR, ',novakova,'),
    ({ted} + INTERVAL 6 DAY, ',horakm,svobodap,'),
    ({ted} + INTERVAL 13 DAY, ''),
    ({ted} - INTERVAL 2 DAY, '');
INSERT INTO marela_cz.zkousky (datum, cas, osoby, precteno) VALUES
    ({dnes} + INTERVAL 3 DAY, '08:30:00', ',novakova,svobodap,', ''),
    ({dnes} + INTERVAL 3 DAY, '10:00:00', ',horakm,', ''),
    ({dnes} + INTERVAL 10 DAY, '13:00:00', ',dvorakova,cernyt,', ',cernyt,'),
    ({dnes} + INTERVAL 24 DAY, '09:00:00', ',prochazkova,', ''),
    ({dnes} - INTERVAL 4 DAY, '09:00:00', ',vesely,', '');
INSERT INTO marela_cz.kalendar_log VALUES (), (), ();
